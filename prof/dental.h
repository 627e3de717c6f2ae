// Dental claims: DN1, DN2, SV3, TOO and the assistant surgeon loops.
#pragma once

#include <string>
#include "prof/provider_tables.h"

namespace prof {

struct ProfRun;

// State these writers keep between calls within a run.
struct DentalState {
};

void DN1_2300(ProfRun& run);
void DN2_2300(ProfRun& run);
bool NM1_2310D_AS(ProfRun& run, ProviderEntry entry);
void PRV_2310D_AS(ProfRun& run, ProviderEntry entry);
void REF_2310D_AS(ProfRun& run, ProviderEntry entry);

// Service line (loop 2400) of a dental claim: SV3 in place of SV1, then TOO
// with one tooth number field and its surfaces field of FD0.
void SV3_2400(ProfRun& run);
void TOO_2400(ProfRun& run, int tooth_field, int surfaces_field);
// The line's assistant surgeon ("ASTL"), left out when it repeats the
// claim's. PRV and REF follow only when NM1 was written.
bool NM1_2420B_AS(ProfRun& run, ProviderEntry entry);
void PRV_2420B_AS(ProfRun& run, ProviderEntry entry);
void REF_2420B_AS(ProfRun& run, ProviderEntry entry);

}  // namespace prof
