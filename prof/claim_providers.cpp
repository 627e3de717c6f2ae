#include "prof/claim_providers.h"

#include "prof/run_context.h"

namespace prof {

bool NM1_2310A(ProfRun&, ProviderEntry) { return false; }
void PRV_2310A(ProfRun&, ProviderEntry) { }
void REF_2310A(ProfRun&, ProviderEntry) { }
bool NM1_2310B(ProfRun&) { return false; }
void PRV_2310B(ProfRun&) { }
void REF_2310B(ProfRun&) { }
bool NM1_2310C(ProfRun&, ProviderEntry&) { return false; }
void REF_2310C(ProfRun&, ProviderEntry) { }
bool NM1_2310D_C(ProfRun&, ProviderEntry) { return false; }
void N3_2310D_C(ProfRun&, ProviderEntry) { }
void N4_2310D_C(ProfRun&, ProviderEntry) { }
void REF_2310D_C(ProfRun&, ProviderEntry) { }
void PER_2310D_C(ProfRun&, ProviderEntry) { }
bool NM1_2310E(ProfRun&, ProviderEntry) { return false; }
void REF_2310E(ProfRun&, ProviderEntry) { }
bool NM1_2310E_AMB(ProfRun&) { return false; }
void N3_2310E_AMB(ProfRun&) { }
void N4_2310E_AMB(ProfRun&) { }
bool NM1_2310F_AMB(ProfRun&) { return false; }
void N3_2310F_AMB(ProfRun&) { }
void N4_2310F_AMB(ProfRun&) { }
void forget_purchased_service_provider(ProfRun&) { }

}  // namespace prof
