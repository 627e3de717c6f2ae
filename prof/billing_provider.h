// Loops 2000A, 2010AA and 2010AB: billing provider hierarchy, specialty, name, address,
// references and contact; pay-to provider, left out when it repeats the billing provider.
#pragma once

#include <string>

namespace prof {

struct ProfRun;

// State these writers keep between calls within a run.
struct BillingProviderState {
};

void HL_2000A(ProfRun& run);
void PRV_2000A(ProfRun& run);
bool NM1_2010AA(ProfRun& run, int mode);
bool N3_2010AA(ProfRun& run, int mode);
bool N4_2010AA(ProfRun& run, int mode);
void REF_2010AA(ProfRun& run);
void PER_2010AA(ProfRun& run);
void prerender_pay_to(ProfRun& run);
bool NM1_2010AB(ProfRun& run, int mode);
bool N3_2010AB(ProfRun& run, int mode);
bool N4_2010AB(ProfRun& run, int mode);
void REF_2010AB(ProfRun& run);
void FindFirstDiscreteRendering(ProfRun& run);

}  // namespace prof
