// SPDX-License-Identifier: Apache-2.0
// Loops 2000B to 2010CA: subscriber, payer, responsible party and patient.
#pragma once

#include <string>
#include <string_view>

#include "emc/code_lists.h"

namespace prof {

struct ProfRun;

// State these writers keep between calls within a run. HL_2000B rewrites it
// for every claim before anything else of the claim reads it.
struct SubscriberPatientState {
    // The claim's reference numbers: the DAM records of the primary DA0,
    // built right after the 2000B writers and read by every claim-level and
    // line-level reference and date writer.
    emc::ClaimCodeList ClaimCodeList{};
    // Record number of the primary payer's DA0 (the current DA0 after HL_2000B).
    int primary_payer = 0;
    // The patient is not the subscriber: 2000C and 2010CA are written.
    bool dependent = false;
    // The claim has a second DA0.
    bool second_payer = false;
    // HL numbers of the subscriber and the patient level (0 = none).
    unsigned long subscriber_level = 0;
    unsigned long patient_level = 0;
};

void HL_2000B(ProfRun& run);
void SBR_2000B(ProfRun& run);
void PAT_2000B(ProfRun& run);
void NM1_2010BA(ProfRun& run);
void N3_2010BA(ProfRun& run);
void N4_2010BA(ProfRun& run);
void DMG_2010BA(ProfRun& run);
void REF_2010BA(ProfRun& run);
bool REF_2010BA_CA_Y4(ProfRun& run);
// form: 1 the subscriber's contact (DA2), 0 the patient's (CA0).
void PER_2010BA(ProfRun& run, int form);
void NM1_2010BB(ProfRun& run);
void N3_2010BB(ProfRun& run);
void N4_2010BB(ProfRun& run);
void REF_2010BB(ProfRun& run);
bool NM1_2010BC(ProfRun& run);
void N3_2010BC(ProfRun& run);
void N4_2010BC(ProfRun& run);
void HL_2000C(ProfRun& run);
void PAT_2000C(ProfRun& run);
void NM1_2010CA(ProfRun& run);
void N3_2010CA(ProfRun& run);
void N4_2010CA(ProfRun& run);
void DMG_2010CA(ProfRun& run);
// The first ClaimCodeList entry with the qualifier that holds a value;
// nullptr when there is none.
const emc::CodeListEntry* find_claim_code(const ProfRun& run, std::string_view qualifier);
// Builds the claim's ClaimCodeList from the DAM records of the current DA0.
void build_claim_code_list(ProfRun& run);
// 005010 patient loop: REF "1W" (or "SY" from a "SYP" entry) from the claim
// code list; true when one was found.
bool write_patient_identifier_reference(ProfRun& run);

}  // namespace prof
