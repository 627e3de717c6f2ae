// Loop 2300: CR1, CR2, the CRC condition indicators and the HI diagnosis, anesthesia
// and condition codes.
#pragma once

#include <string>

namespace prof {

struct ProfRun;

// State these writers keep between calls within a run.
struct ClaimDiagnosisState {
};

void CR1_2300(ProfRun& run);
void CR2_2300(ProfRun& run);
void CRC_2300_AMB(ProfRun& run);
void CRC_2300_HB(ProfRun& run);
void CRC_2300_EPSDT(ProfRun& run);
void HI_2300(ProfRun& run);
void HI_2300_ANSTH(ProfRun& run);
void HI_2300_COND(ProfRun& run);
// Forgets the claim's ambulance record at the start of loop 2300.
void forget_claim_ambulance_record(ProfRun& run);

}  // namespace prof
