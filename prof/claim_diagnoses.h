// SPDX-License-Identifier: Apache-2.0
// Loop 2300: CR1, CR2, the CRC condition indicators and the HI diagnosis, anesthesia
// and condition codes.
#pragma once

#include <string>

namespace prof {

struct ProfRun;

// The spinal manipulation record of a claim without one.
inline constexpr int kNoSpinalManipulationRecord = 99999;

// The claim's ambulance and spinal manipulation records, chosen while loop 2300
// is written and compared by the service lines (CR1, CR2 and the ambulance CRC
// of a line are written only when they say something the claim did not).
struct ClaimDiagnosisState {
    // Record number of the first GA0 of the claim with a non-blank GA0-15 (the
    // transport reason); 0 when none or on dental claims. Cleared at the start
    // of every loop 2300, set by CR1_2300 and CRC_2300_AMB.
    int ambulance_record = 0;
    // Record number of the earliest GC0 of the claim with a non-blank GC0-11,
    // GC0-14 or (004010) GC0-15; kNoSpinalManipulationRecord when none. Set by
    // CR2_2300 for every claim.
    int spinal_manipulation_record = kNoSpinalManipulationRecord;
};

// Professional claims only; each does nothing on dental claims.
void CR1_2300(ProfRun& run);
void CR2_2300(ProfRun& run);
void CRC_2300_AMB(ProfRun& run);
void CRC_2300_HB(ProfRun& run);
void CRC_2300_EPSDT(ProfRun& run);
// Diagnosis codes: professional claims and 005010 dental claims.
void HI_2300(ProfRun& run);
// 005010 professional claims only.
void HI_2300_ANSTH(ProfRun& run);
void HI_2300_COND(ProfRun& run);
// Forgets the claim's ambulance record at the start of loop 2300.
void forget_claim_ambulance_record(ProfRun& run);

}  // namespace prof
