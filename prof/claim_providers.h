// Loops 2310A to 2310F: referring, rendering, purchased-service, service facility,
// supervising provider and ambulance pick-up and drop-off locations.
#pragma once

#include <string>
#include "prof/provider_tables.h"

namespace prof {

struct ProfRun;

// State these writers keep between calls within a run.
struct ClaimProvidersState {
};

bool NM1_2310A(ProfRun& run, ProviderEntry entry);
void PRV_2310A(ProfRun& run, ProviderEntry entry);
void REF_2310A(ProfRun& run, ProviderEntry entry);
bool NM1_2310B(ProfRun& run);
void PRV_2310B(ProfRun& run);
void REF_2310B(ProfRun& run);
bool NM1_2310C(ProfRun& run, ProviderEntry& entry);
void REF_2310C(ProfRun& run, ProviderEntry entry);
bool NM1_2310D_C(ProfRun& run, ProviderEntry entry);
void N3_2310D_C(ProfRun& run, ProviderEntry entry);
void N4_2310D_C(ProfRun& run, ProviderEntry entry);
void REF_2310D_C(ProfRun& run, ProviderEntry entry);
void PER_2310D_C(ProfRun& run, ProviderEntry entry);
bool NM1_2310E(ProfRun& run, ProviderEntry entry);
void REF_2310E(ProfRun& run, ProviderEntry entry);
bool NM1_2310E_AMB(ProfRun& run);
void N3_2310E_AMB(ProfRun& run);
void N4_2310E_AMB(ProfRun& run);
bool NM1_2310F_AMB(ProfRun& run);
void N3_2310F_AMB(ProfRun& run);
void N4_2310F_AMB(ProfRun& run);
// Forgets the purchased-service provider remembered from the previous claim.
void forget_purchased_service_provider(ProfRun& run);

}  // namespace prof
