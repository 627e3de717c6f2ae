#include "prof/claim_information.h"

#include "prof/run_context.h"

namespace prof {

void CLM_2300(ProfRun&) { }
void DTP_2300_330(ProfRun&) { }
void PWK_2300(ProfRun&) { }
void CN1_2300(ProfRun&) { }
void K3_2300(ProfRun&) { }
void NTE_2300(ProfRun&) { }
bool DTP_2300(ProfRun&, const std::string&, const std::string&, std::string) { return false; }
bool AMT_2300(ProfRun&, const std::string&, const std::string&) { return false; }
bool REF_2300(ProfRun&, const std::string&, std::string) { return false; }
bool REF_2300_ID(ProfRun&, const std::string&, std::string, const std::string&) { return false; }

}  // namespace prof
