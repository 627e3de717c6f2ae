// Loop 2300 claim information: CLM and the generic claim DTP, AMT and REF writers,
// with PWK, CN1, K3 and NTE.
#pragma once

#include <string>

namespace prof {

struct ProfRun;

// State these writers keep between calls within a run.
struct ClaimInformationState {
};

void CLM_2300(ProfRun& run);
void DTP_2300_330(ProfRun& run);
void PWK_2300(ProfRun& run);
void CN1_2300(ProfRun& run);
void K3_2300(ProfRun& run);
void NTE_2300(ProfRun& run);
bool DTP_2300(ProfRun& run, const std::string& qualifier, const std::string& format, std::string value);
bool AMT_2300(ProfRun& run, const std::string& qualifier, const std::string& amount);
bool REF_2300(ProfRun& run, const std::string& qualifier, std::string identifier);
bool REF_2300_ID(ProfRun& run, const std::string& qualifier, std::string identifier, const std::string& payer_identifier);

}  // namespace prof
