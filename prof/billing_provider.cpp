#include "prof/billing_provider.h"

#include "prof/run_context.h"

namespace prof {

void HL_2000A(ProfRun&) { }
void PRV_2000A(ProfRun&) { }
bool NM1_2010AA(ProfRun&, int) { return false; }
bool N3_2010AA(ProfRun&, int) { return false; }
bool N4_2010AA(ProfRun&, int) { return false; }
void REF_2010AA(ProfRun&) { }
void PER_2010AA(ProfRun&) { }
void prerender_pay_to(ProfRun&) { }
bool NM1_2010AB(ProfRun&, int) { return false; }
bool N3_2010AB(ProfRun&, int) { return false; }
bool N4_2010AB(ProfRun&, int) { return false; }
void REF_2010AB(ProfRun&) { }
void FindFirstDiscreteRendering(ProfRun&) { }

}  // namespace prof
