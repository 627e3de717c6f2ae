// Loops 2320 and 2330A-C: other subscribers, their payers and adjustments.
#pragma once

#include <string>

namespace prof {

struct ProfRun;

// State these writers keep between calls within a run.
struct OtherSubscriberState {
};

void SBR_2320(ProfRun& run);
void CAS_2320(ProfRun& run);
void build_payer_amount_table(ProfRun& run);
void DMG_2320(ProfRun& run);
void OI_2320(ProfRun& run);
void MOA_2320(ProfRun& run);
void build_payer_code_list(ProfRun& run);
void NM1_2330A(ProfRun& run);
void N3_2330A(ProfRun& run);
void N4_2330A(ProfRun& run);
void NM1_2330B(ProfRun& run);
void N3_2330B(ProfRun& run);
void N4_2330B(ProfRun& run);
void NM1_2330C(ProfRun& run);

}  // namespace prof
