// SPDX-License-Identifier: Apache-2.0
#include "inst/line_adjudication.h"

#include "inst/claim_information.h"
#include "inst/run_context.h"
#include "inst/service_line.h"
#include "x12out/claim_segments.h"

namespace inst {

namespace {

// SVD03: qualifier ("HC" when empty), procedure code, the modifiers up to the
// first empty one, and the description only after all four modifiers.
std::string adjudicated_procedure(const InstRun& run, const emc::LineAdjudicationEntry& entry) {
    // The separator is read from the run's delimiters, so the composite follows whatever component
    // character this interchange uses.
    const char c = run.seg.delimiters().component;
    std::string composite = entry.procedure_qualifier.empty() ? std::string("HC") : entry.procedure_qualifier;
    composite += c + entry.procedure_code;
    int modifiers = 0;
    // Modifiers are positional inside the composite, so a gap ends the list. With "25", "", "59"
    // only "25" is written and the count stays at 1.
    for (const std::string& modifier : entry.modifiers) {
        if (modifier.empty()) break;
        composite += c + modifier;
        ++modifiers;
    }
    // The description belongs in the component after the fourth modifier. Written after fewer, it
    // would sit where a modifier is expected, so it is dropped unless all four were counted.
    if (modifiers == 4 && !entry.description.empty()) composite += c + entry.description;
    return composite;
}

}  // namespace

void SVD_2430(InstRun& run, const emc::LineAdjudicationEntry& entry) {
    auto& seg = run.seg;
    seg.add("SVD");
    seg.add(entry.payer_id);                                                          // SVD01
    seg.add(entry.paid_amount);                                                       // SVD02
    // Without a procedure code the element stays empty instead of carrying a lone "HC". It is
    // still added, which keeps the revenue code in SVD04.
    seg.add(entry.procedure_code.empty() ? std::string() : adjudicated_procedure(run, entry));  // SVD03
    // SVD04, the revenue code, is required by both implementation guides.
    seg.add(entry.revenue_code);                                                      // SVD04
    seg.add(entry.units);                                                             // SVD05
    seg.add(entry.line_number);                                                       // SVD06
    seg.emit_segment(1, 0);
}

// The key narrows the service record's adjustments to those of one adjudication entry, so each SVD
// is followed by its own CAS segments only.
void CAS_2430(InstRun& run, int record_kind, const std::string& key) {
    x12out::write_adjustment_cas(run, emc::build_line_adjustment_table(run.emc, line_child_type(record_kind, 9),
                                                                       run.line.service_record, key));
}

// Expects run.line.service_record to be set to the current line already, because both the
// adjudications and their adjustments are looked up through it.
void write_line_adjudication(InstRun& run, int record_kind) {
    emc::LineAdjudicationList& list = run.line.adjudications;
    emc::build_line_adjudication_list(run.emc, line_child_type(record_kind, 8), run.line.service_record, list);
    for (const emc::LineAdjudicationEntry& entry : list) {
        if (entry.payer_id.empty()) break;
        // SVD opens the loop and the segments after it belong to that SVD, so the order of these
        // calls decides which payer the adjustments, date and amount are read for.
        SVD_2430(run, entry);
        CAS_2430(run, record_kind, entry.key);
        DTP_2300(run, "573", "D8", entry.adjudication_date);
        if (run.Is5010()) AMT_2300(run, "EAF", entry.remaining_amount);
    }
}

}  // namespace inst
