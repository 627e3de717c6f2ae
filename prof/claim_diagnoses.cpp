#include "prof/claim_diagnoses.h"

#include "prof/run_context.h"

namespace prof {

void CR1_2300(ProfRun&) { }
void CR2_2300(ProfRun&) { }
void CRC_2300_AMB(ProfRun&) { }
void CRC_2300_HB(ProfRun&) { }
void CRC_2300_EPSDT(ProfRun&) { }
void HI_2300(ProfRun&) { }
void HI_2300_ANSTH(ProfRun&) { }
void HI_2300_COND(ProfRun&) { }
void forget_claim_ambulance_record(ProfRun&) { }

}  // namespace prof
