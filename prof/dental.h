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

}  // namespace prof
