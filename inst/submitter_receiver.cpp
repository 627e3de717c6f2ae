// SPDX-License-Identifier: Apache-2.0
#include "inst/submitter_receiver.h"

#include "emc/claim_table.h"
#include "inst/run_context.h"
#include "x12out/claim_segments.h"

namespace inst {

namespace {

using emc::it;
using x12out::add_cut_and_trim;
using x12out::version_width;

// The communication pairs of the current 02 record: (02-3, 02-4), (02-5,
// 02-6), (02-7, 02-8) as qualifier ("ED" when empty) and number. A pair
// without a number is left out and leaves no empty elements behind.
void add_communication_pairs(InstRun& run) {
    static constexpr int kPairs[3][2] = {{3, 4}, {5, 6}, {7, 8}};
    const int width = version_width(run, 80, 256);
    for (const auto& pair : kPairs) {
        std::string number = run.field(it(2), pair[0]);
        if (number.empty()) continue;
        std::string qualifier = run.field(it(2), pair[1]);
        run.seg.add(qualifier.empty() ? "ED" : qualifier);
        add_cut_and_trim(run, number, width);
    }
}

// PER02 of a 004010 submitter contact: 01-24, "UNKNOWN" when empty.
void add_004010_contact_name(InstRun& run) {
    std::string name = run.field(it(1), 24);
    run.seg.addf("%.60s", name.empty() ? "UNKNOWN" : name.c_str());
}

}  // namespace

void NM1_1000A(InstRun& run) {
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("41");
    seg.add("2");
    add_cut_and_trim(run, run.field(it(1), 48), version_width(run, 35, 60));
    for (int i = 0; i < 4; ++i) seg.add("");
    seg.add("46");
    // The batch's submitter identifier, else the file header's, else its EIN.
    std::string submitter = run.field(it(10), 33);
    if (submitter.empty()) submitter = run.field(it(1), 36);
    if (submitter.empty()) submitter = run.field(it(1), 2);
    seg.add_at_most(submitter, 80);
    seg.emit_segment(1, 0);
}

void PER_1000A(InstRun& run) {
    auto& seg = run.seg;
    run.emc.select_EMC_record(it(2), emc::kFirst);
    seg.add("PER");
    seg.add("IC");
    if (run.Is5010()) {
        seg.add_at_most(run.view(it(1), 24), 60);
    } else {
        add_004010_contact_name(run);
    }
    add_communication_pairs(run);
    seg.emit_segment(1, 0);

    // A second contact only from a second 02 record that holds a number.
    run.emc.select_EMC_record(it(2), emc::kNext);
    if (run.field(it(2), 3).empty() && run.field(it(2), 5).empty() && run.field(it(2), 7).empty()) return;
    seg.add("PER");
    seg.add("IC");
    if (run.Is5010()) {
        seg.add("");
    } else {
        add_004010_contact_name(run);
    }
    add_communication_pairs(run);
    seg.emit_segment(1, 0);
}

void NM1_1000B(InstRun& run) {
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("40");
    seg.add("2");
    add_cut_and_trim(run, run.field(it(1), 49), version_width(run, 35, 60));
    for (int i = 0; i < 4; ++i) seg.add("");
    seg.add("46");
    std::string receiver = run.field(it(1), 35);
    if (receiver.empty()) receiver = run.field(it(1), 6);
    seg.add_at_most(receiver, 80);
    seg.emit_segment(1, 0);
}

}  // namespace inst
