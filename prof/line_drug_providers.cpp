#include "prof/line_drug_providers.h"

#include "prof/run_context.h"

namespace prof {

bool LIN_2410(ProfRun&) { return false; }
void CTP_2410(ProfRun&) { }
void REF_2410(ProfRun&) { }

bool NM1_2420A(ProfRun&, bool) { return false; }
void PRV_2420A(ProfRun&) { }
void REF_2420A(ProfRun&) { }

bool NM1_2420B(ProfRun&, ProviderEntry) { return false; }
void REF_2420B(ProfRun&, ProviderEntry) { }

bool NM1_2420C(ProfRun&, ProviderEntry) { return false; }
void N3_2420C(ProfRun&, ProviderEntry) { }
void N4_2420C(ProfRun&, ProviderEntry) { }
void REF_2420C(ProfRun&, ProviderEntry) { }

bool NM1_2420D(ProfRun&, ProviderEntry) { return false; }
void REF_2420D(ProfRun&, ProviderEntry) { }

bool NM1_2420E(ProfRun&, ProviderEntry) { return false; }
void N3_2420E(ProfRun&, ProviderEntry) { }
void N4_2420E(ProfRun&, ProviderEntry) { }
void REF_2420E(ProfRun&, ProviderEntry) { }
void PER_2420E(ProfRun&) { }

bool NM1_2420F(ProfRun&, ProviderEntry) { return false; }
void PRV_2420F(ProfRun&, ProviderEntry) { }
void REF_2420F(ProfRun&, ProviderEntry) { }

bool NM1_2420G_AMB(ProfRun&) { return false; }
void N3_2420G_AMB(ProfRun&) { }
void N4_2420G_AMB(ProfRun&) { }
bool NM1_2420H_AMB(ProfRun&) { return false; }
void N3_2420H_AMB(ProfRun&) { }
void N4_2420H_AMB(ProfRun&) { }

}  // namespace prof
