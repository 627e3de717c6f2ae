// SPDX-License-Identifier: Apache-2.0
// Service-line segments both converters write the same way from their own
// fields: LX of loop 2400 and the drug pricing and prescription segments of
// loop 2410.
#pragma once

#include <string>

namespace x12out {

struct ClaimRun;

// LX01: the line number ("%d").
void write_LX(ClaimRun& run, int line_number);

// CTP of 2410, only when the unit price is neither empty nor "000000000" or
// the quantity neither empty nor "0000000000": CTP03 the price (three
// decimals, 004010 only), CTP04 the quantity (three decimals), CTP05-1 the
// unit ("UN" when empty, "%.2s").
void write_drug_pricing(ClaimRun& run, const std::string& price, const std::string& quantity,
                        const std::string& unit);

// REF of 2410: REF01 the qualifier ("XZ" when empty), REF02 the prescription
// or link number cut-and-trim 30 / 50; not written without a number.
void write_drug_reference(ClaimRun& run, const std::string& qualifier, const std::string& number);

}  // namespace x12out
