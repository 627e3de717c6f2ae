#include "prof/dental.h"

#include "prof/run_context.h"

namespace prof {

void DN1_2300(ProfRun&) { }
void DN2_2300(ProfRun&) { }
bool NM1_2310D_AS(ProfRun&, ProviderEntry) { return false; }
void PRV_2310D_AS(ProfRun&, ProviderEntry) { }
void REF_2310D_AS(ProfRun&, ProviderEntry) { }
void SV3_2400(ProfRun&) { }
void TOO_2400(ProfRun&, int, int) { }
bool NM1_2420B_AS(ProfRun&, ProviderEntry) { return false; }
void PRV_2420B_AS(ProfRun&, ProviderEntry) { }
void REF_2420B_AS(ProfRun&, ProviderEntry) { }

}  // namespace prof
