#include "prof/subscriber_patient.h"

#include "prof/run_context.h"

namespace prof {

void HL_2000B(ProfRun&) { }
void SBR_2000B(ProfRun&) { }
void PAT_2000B(ProfRun&) { }
void NM1_2010BA(ProfRun&) { }
void N3_2010BA(ProfRun&) { }
void N4_2010BA(ProfRun&) { }
void DMG_2010BA(ProfRun&) { }
void REF_2010BA(ProfRun&) { }
bool REF_2010BA_CA_Y4(ProfRun&) { return false; }
void PER_2010BA(ProfRun&, int) { }
void NM1_2010BB(ProfRun&) { }
void N3_2010BB(ProfRun&) { }
void N4_2010BB(ProfRun&) { }
void REF_2010BB(ProfRun&) { }
bool NM1_2010BC(ProfRun&) { return false; }
void N3_2010BC(ProfRun&) { }
void N4_2010BC(ProfRun&) { }
void HL_2000C(ProfRun&) { }
void PAT_2000C(ProfRun&) { }
void NM1_2010CA(ProfRun&) { }
void N3_2010CA(ProfRun&) { }
void N4_2010CA(ProfRun&) { }
void DMG_2010CA(ProfRun&) { }
void build_claim_code_list(ProfRun&) { }
bool write_patient_identifier_reference(ProfRun&) { return false; }

}  // namespace prof
