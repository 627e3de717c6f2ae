// SPDX-License-Identifier: Apache-2.0
// Loops 2320 and 2330A-C: other subscribers, their payers and adjustments.
#pragma once

#include <string>

#include "emc/code_lists.h"

namespace prof {

struct ProfRun;

// The tables of the other payer being written (the current DA0 of the
// other-payer walk). The driver rebuilds them for every other payer before
// the writers that read them: the amount table right after CAS_2320 (AMT,
// MOA), the code list before the 2330A name (2330A and 2330B references).
struct OtherSubscriberState {
    // DC2 pairs of the payer, amounts with two decimals, an explicit zero "Z".
    emc::AmountTable amounts{};
    // DAM entries of the payer (value, qualifier, other-payer identifier).
    emc::ClaimCodeList codes{};
};

void SBR_2320(ProfRun& run);
// CAS per group code "CO", "CR", "OA", "PI", "PR" from the payer's DC1
// adjustments, six triplets a segment.
void CAS_2320(ProfRun& run);
void build_payer_amount_table(ProfRun& run);
// 004010 only.
void DMG_2320(ProfRun& run);
void OI_2320(ProfRun& run);
// Nothing for 004010 dental files.
void MOA_2320(ProfRun& run);
void build_payer_code_list(ProfRun& run);
void NM1_2330A(ProfRun& run);
void N3_2330A(ProfRun& run);
void N4_2330A(ProfRun& run);
void NM1_2330B(ProfRun& run);
// 005010 only (the driver calls them for 005010).
void N3_2330B(ProfRun& run);
void N4_2330B(ProfRun& run);
// 004010 only: the patient's identifier with the other payer.
void NM1_2330C(ProfRun& run);

// The first entry of the payer's code list with the qualifier that holds a
// value; nullptr when there is none.
const emc::CodeListEntry* find_payer_code(const ProfRun& run, const std::string& qualifier);

}  // namespace prof
