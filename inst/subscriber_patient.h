// SPDX-License-Identifier: Apache-2.0
// Loops 2000B and 2010BA (subscriber), 2010BB (payer), 2000C and 2010CA
// (patient) of the 837 Institutional, from the current payer record 30 with
// its 31 and 32 records, the claim header 20 and the patient record 25.
#pragma once

namespace inst {

struct InstRun;

struct SubscriberState {
    unsigned long subscriber_hl = 0;  // HL01 of the 2000B level
};

void HL_2000B(InstRun& run);
void SBR_2000B(InstRun& run);
void NM1_2010BA(InstRun& run);
void N3_2010BA(InstRun& run);
void N4_2010BA(InstRun& run);
void DMG_2010BA(InstRun& run);
void REF_2010BA(InstRun& run);
// REF "Y4" (property and casualty claim number), in 2010BA or 2010CA.
void REF_2010BA_CA_Y4(InstRun& run);
void NM1_2010BB(InstRun& run);
void N3_2010BB(InstRun& run);
void N4_2010BB(InstRun& run);
void HL_2000C(InstRun& run);
void PAT_2000C(InstRun& run);
void NM1_2010CA(InstRun& run);
void N3_2010CA(InstRun& run);
void N4_2010CA(InstRun& run);
void DMG_2010CA(InstRun& run);

}  // namespace inst
