// SPDX-License-Identifier: Apache-2.0
#include "x12out/line_segments.h"

#include "emc/conversions.h"
#include "x12out/claim_run.h"
#include "x12out/claim_segments.h"

namespace x12out {

void write_LX(ClaimRun& run, int line_number) {
    auto& seg = run.seg;
    // LX has this one element; the caller supplies and counts the line numbers.
    seg.add("LX");
    seg.addf("%d", line_number);
    seg.emit_segment(1, 2);
}

void write_drug_pricing(ClaimRun& run, const std::string& price, const std::string& quantity,
                        const std::string& unit) {
    // Skipped only when both values are missing, so a zero price with a real quantity is still
    // written. Zeros are recognised by exact text: "0" counts as a value.
    if ((price.empty() || price == "000000000") && (quantity.empty() || quantity == "0000000000")) return;
    const std::string unit_code = unit.empty() ? std::string("UN") : unit;
    auto& seg = run.seg;
    seg.add("CTP");
    // Two empty elements hold the places of CTP01 and CTP02.
    seg.add("");
    seg.add("");
    // In 005010 the price is left empty but still added, so that the quantity stays in CTP04.
    seg.add(run.Is5010() ? std::string() : emc::implied_decimal(price, 3));
    seg.add(emc::implied_decimal(quantity, 3));
    seg.addf("%.2s", unit_code.c_str());
    seg.emit_segment(1, 0);
}

void write_drug_reference(ClaimRun& run, const std::string& qualifier, const std::string& number) {
    auto& seg = run.seg;
    seg.add("REF");
    seg.add(qualifier.empty() ? std::string("XZ") : qualifier);
    add_cut_and_trim(run, number, version_width(run, 30, 50));
    seg.emit_segment(1, 7);
}

}  // namespace x12out
