#include "prof/other_subscriber.h"

#include "prof/run_context.h"

namespace prof {

void SBR_2320(ProfRun&) { }
void CAS_2320(ProfRun&) { }
void build_payer_amount_table(ProfRun&) { }
void DMG_2320(ProfRun&) { }
void OI_2320(ProfRun&) { }
void MOA_2320(ProfRun&) { }
void build_payer_code_list(ProfRun&) { }
void NM1_2330A(ProfRun&) { }
void N3_2330A(ProfRun&) { }
void N4_2330A(ProfRun&) { }
void NM1_2330B(ProfRun&) { }
void N3_2330B(ProfRun&) { }
void N4_2330B(ProfRun&) { }
void NM1_2330C(ProfRun&) { }

}  // namespace prof
