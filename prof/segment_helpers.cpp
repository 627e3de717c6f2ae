// SPDX-License-Identifier: Apache-2.0
#include "prof/segment_helpers.h"

#include <cstddef>

#include "emc/conversions.h"
#include "prof/billing_provider.h"
#include "prof/run_context.h"

namespace prof {

std::string without_delimiter_marks(std::string text) {
    for (char& c : text) {
        if (c == '~' || c == '|') c = ' ';
    }
    return text;
}

void add_entity_name(ProfRun& run, bool person, const std::string& last, const std::string& first,
                     const std::string& middle, const std::string& suffix) {
    auto& seg = run.seg;
    if (person) {
        seg.add("1");
        add_cut_and_trim(run, last, version_width(run, 35, 60));
        add_cut_and_trim(run, first, version_width(run, 25, 35));
        seg.addf("%.25s", middle.c_str());
        seg.add("");
        seg.addf("%.10s", suffix.c_str());
    } else {
        seg.add("2");
        add_cut_and_trim(run, last, version_width(run, 35, 60));
        // NM104 to NM107 stay empty but must be added, so that an identifier the caller appends
        // lands in NM108.
        for (int i = 0; i < 4; ++i) seg.add("");
    }
}

bool add_subscriber_name(ProfRun& run) {
    namespace rt = emc::rt;
    bool person = !run.field(rt::DA0, 37).empty() || !run.field(rt::DA0, 38).empty() ||
                  !run.field(rt::DA0, 39).empty();
    // An empty DA0-17 also differs from 20, so in 005010 a subscriber without a code there is
    // written as a person even with no first name.
    if (run.version.Is5010 && run.view(rt::DA0, 17) != "20") person = true;

    auto& seg = run.seg;
    // The segment is left open after NM107: the caller adds what follows and emits it, unlike
    // write_payer_NM1, which finishes its segment.
    seg.add("NM1");
    seg.add("IL");
    seg.add(person ? "1" : "2");
    add_cut_and_trim(run, run.field(rt::DA0, 36), version_width(run, 35, 60));
    add_cut_and_trim(run, run.field(rt::DA0, 37), version_width(run, 25, 35));
    seg.addf("%.25s", run.field(rt::DA0, 38).c_str());
    seg.add("");
    seg.addf("%.10s", run.field(rt::DA0, 39).c_str());
    return person;
}

void write_payer_NM1(ProfRun& run) {
    namespace rt = emc::rt;
    std::string payer_id = run.field(rt::DA0, 33);
    if (payer_id.empty()) payer_id = run.field(rt::DA0, 7);
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("PR");
    seg.add("2");
    // Delimiter marks are replaced before the cut, one blank for each mark, so the width limit
    // sees the same length.
    add_cut_and_trim(run, without_delimiter_marks(run.field(rt::DA0, 40)), version_width(run, 35, 60));
    // Placeholders for NM104 to NM107 that keep the qualifier in NM108 and the identifier in
    // NM109.
    for (int element = 4; element <= 7; ++element) seg.add("");
    seg.add("PI");
    seg.addf("%.80s", payer_id.c_str());
    seg.emit_segment(1, 0);
}

}  // namespace prof
