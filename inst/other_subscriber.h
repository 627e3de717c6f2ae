// SPDX-License-Identifier: Apache-2.0
// Loop 2320 (other subscriber information) and the 2330 segments with
// writers of their own, for the current payer record 30 and its 37, 38 and
// 39 records.
#pragma once

#include <string>

#include "emc/code_lists.h"

namespace inst {

struct InstRun;

// The tables of the other payer being written (the current 30 of the
// other-payer walk), rebuilt for every other payer.
struct OtherSubscriberState {
    // The payer's 39 amounts with two decimals, an amount of zero marked "Z"
    // (written as an explicit zero): the 2320 AMT segments.
    emc::AmountTable amounts{};
    // The same amounts without the zero mark, for MIA and MOA.
    emc::AmountTable unmarked_amounts{};
};

void SBR_2320(InstRun& run);
// CAS per group code "CO", "CR", "OA", "PI", "PR" from the payer's 38
// adjustments, six triplets a segment.
void CAS_2320(InstRun& run);
// The payer's amount table for the AMT segments (zero amounts marked).
void build_payer_amount_table(InstRun& run);
// 004010 only (the driver calls it for 004010).
void DMG_2320(InstRun& run);
void OI_2320(InstRun& run);
// MIA and MOA read the payer's 39 amounts (zero amounts as "0") and its 37
// remark codes.
void MIA_2320(InstRun& run);
void MOA_2320(InstRun& run);
void N3_2330(InstRun& run, const std::string& line1, const std::string& line2);
// The postal code rule is applied to `postal_code` in place.
void N4_2330(InstRun& run, const std::string& city, const std::string& state, std::string& postal_code,
             const std::string& country);
void REF_2330A(InstRun& run);
// 004010 only: the patient's identifier with the other payer.
void NM1_2330C(InstRun& run);
// Returns whether the other payer's service facility NM1 was written (only
// when the payer record names the facility's identifier and qualifier).
bool NM1_OTHER_PAYER_FACILITY(InstRun& run);
void REF_OTHER_PAYER_FACILITY(InstRun& run);

}  // namespace inst
