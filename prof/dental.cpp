#include "prof/dental.h"

#include "prof/run_context.h"

namespace prof {

void DN1_2300(ProfRun&) { }
void DN2_2300(ProfRun&) { }
bool NM1_2310D_AS(ProfRun&, ProviderEntry) { return false; }
void PRV_2310D_AS(ProfRun&, ProviderEntry) { }
void REF_2310D_AS(ProfRun&, ProviderEntry) { }

}  // namespace prof
