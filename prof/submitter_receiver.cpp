// SPDX-License-Identifier: Apache-2.0
#include "prof/submitter_receiver.h"

#include "emc/conversions.h"
#include "prof/run_context.h"
#include "prof/segment_helpers.h"

namespace prof {

namespace {

namespace rt = emc::rt;

// Width of a name element: 35 characters in 004010, 60 in 005010.
int name_width(const ProfRun& run) { return run.Is5010() ? 60 : 35; }

// The communication number pairs of the current AA1 record, in order; a pair
// whose number is empty leaves no gap.
void add_communication_pairs(ProfRun& run) {
    static constexpr int kPairs[3][2] = {{3, 4}, {5, 6}, {7, 8}};
    int width = run.Is5010() ? 256 : 80;
    for (const auto& pair : kPairs) {
        std::string number = run.field(rt::AA1, pair[0]);
        if (number.empty()) continue;
        std::string qualifier = run.field(rt::AA1, pair[1]);
        run.seg.addf("%s", qualifier.empty() ? "ED" : qualifier.c_str());
        add_cut_and_trim(run, number, width);
    }
}

bool has_communication_number(ProfRun& run) {
    return !run.field(rt::AA1, 3).empty() || !run.field(rt::AA1, 5).empty() ||
           !run.field(rt::AA1, 7).empty();
}

// PER02 of 004010: the submitter contact name, or "UNKNOWN".
void add_004010_contact_name(ProfRun& run) {
    std::string name = run.field(rt::AA0, 13);
    run.seg.addf("%.60s", name.empty() ? "UNKNOWN" : name.c_str());
}

}  // namespace

void NM1_1000A(ProfRun& run) {
    run.seg.add("NM1");
    run.seg.add("41");
    run.seg.add("2");
    add_cut_and_trim(run, run.field(rt::AA0, 57), name_width(run));
    for (int i = 0; i < 4; ++i) run.seg.add("");
    run.seg.add("46");
    std::string submitter = run.field(rt::BA0, 34);
    if (submitter.empty()) submitter = run.field(rt::AA0, 2);
    run.seg.addf("%.80s", submitter.c_str());
    run.seg.emit_segment(1, 0);
}

void PER_1000A(ProfRun& run) {
    run.emc.select_EMC_record(rt::AA1, emc::kFirst);
    run.seg.add("PER");
    run.seg.add("IC");
    if (run.Is5010()) {
        run.seg.addf("%s", run.field(rt::AA0, 13).c_str());
    } else {
        add_004010_contact_name(run);
    }
    add_communication_pairs(run);
    run.seg.emit_segment(1, 0);

    // A second contact only from a second AA1 record that holds a number.
    if (run.emc.select_EMC_record(rt::AA1, emc::kNext) == 0) return;
    if (!has_communication_number(run)) return;
    run.seg.add("PER");
    run.seg.add("IC");
    if (run.Is5010()) {
        run.seg.add("");
    } else {
        add_004010_contact_name(run);
    }
    add_communication_pairs(run);
    run.seg.emit_segment(1, 0);
}

void NM1_1000B(ProfRun& run) {
    run.seg.add("NM1");
    run.seg.add("40");
    run.seg.add("2");
    add_cut_and_trim(run, run.field(rt::AA0, 34), name_width(run));
    for (int i = 0; i < 4; ++i) run.seg.add("");
    run.seg.add("46");
    run.seg.addf("%.80s", run.field(rt::AA0, 56).c_str());
    run.seg.emit_segment(1, 0);
}

}  // namespace prof
