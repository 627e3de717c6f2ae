// SPDX-License-Identifier: Apache-2.0
// Dental claims (837D): the orthodontic treatment (DN1) and tooth status (DN2)
// segments of loop 2300, the claim's assistant surgeon (loop 2310D), the
// dental service (SV3) and tooth information (TOO) of loop 2400, and the
// line's assistant surgeon (loop 2420B).
//
// The assistant surgeon written at claim level is kept in the claim-level
// provider slot kAssistantSurgeonSlot (ClaimInformationState::claim_slots,
// cleared by CLM_2300); a line assistant surgeon that repeats it is left out.
#pragma once

#include "prof/provider_tables.h"

namespace prof {

struct ProfRun;

// DN1 from the claim's FD0 records: total months (FD0-18), remaining months
// (FD0-23) and the orthodontic indicator (FD0-17). Nothing when no FD0 of the
// claim carries any of them.
void DN1_2300(ProfRun& run);
// One DN2 per EA6 record of the claim whose EA6-4 is "DN2": tooth number
// (EA6-10) and status (EA6-11); 005010 leaves out status "I".
void DN2_2300(ProfRun& run);

// Loop 2310D, the claim's assistant surgeon (entry "ASTC"). NM1 returns
// whether it wrote its segment (false for an entry without a name) and stores
// the provider in the assistant surgeon slot; REF adds every identifier it
// writes to the slot. PRV and REF are called only when NM1 was written.
bool NM1_2310D_AS(ProfRun& run, const ProviderEntry& entry);
void PRV_2310D_AS(ProfRun& run, const ProviderEntry& entry);
void REF_2310D_AS(ProfRun& run, const ProviderEntry& entry);

// Service line (loop 2400) of a dental claim: SV3 in place of SV1, then TOO
// with one tooth number field and its surfaces field of FD0.
void SV3_2400(ProfRun& run);
void TOO_2400(ProfRun& run, int tooth_field, int surfaces_field);
// The line's assistant surgeon ("ASTL"), left out when it repeats the
// claim's (unless FB0-64 is "Y"). PRV and REF follow only when NM1 was written.
bool NM1_2420B_AS(ProfRun& run, const ProviderEntry& entry);
void PRV_2420B_AS(ProfRun& run, const ProviderEntry& entry);
void REF_2420B_AS(ProfRun& run, const ProviderEntry& entry);

}  // namespace prof
