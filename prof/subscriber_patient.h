// Loops 2000B to 2010CA: subscriber, payer, responsible party and patient.
#pragma once

#include <string>

namespace prof {

struct ProfRun;

// State these writers keep between calls within a run.
struct SubscriberPatientState {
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
// Builds the claim's ClaimCodeList from the DAM records of the current DA0.
void build_claim_code_list(ProfRun& run);
// 005010 patient loop: REF "1W" (or "SY" from a "SYP" entry) from the claim
// code list; true when one was found.
bool write_patient_identifier_reference(ProfRun& run);

}  // namespace prof
