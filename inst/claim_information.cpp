#include "inst/claim_information.h"

#include "inst/run_context.h"

namespace inst {

void CLM_2300(InstRun& /*run*/) { }

void DTP_2300(InstRun& /*run*/, const std::string& /*qualifier*/, const std::string& /*format*/, std::string /*value*/) { }

void CL1_2300(InstRun& /*run*/) { }

void PWK_2300(InstRun& /*run*/) { }

void CN1_2300(InstRun& /*run*/) { }

void AMT_2300(InstRun& /*run*/, const std::string& /*qualifier*/, const std::string& /*amount*/) { }

bool REF_2300(InstRun& /*run*/, const std::string& /*qualifier*/, const std::string& /*identifier*/) { return false; }

bool REF_2300_ID(InstRun& /*run*/, const std::string& /*qualifier*/, const std::string& /*identifier*/, const std::string& /*payer_identifier*/) { return false; }

void K3_2300(InstRun& /*run*/) { }

void NTE_2300(InstRun& /*run*/) { }

void NTE_2300_ADD(InstRun& /*run*/) { }

void CRC_2300_EPSDT(InstRun& /*run*/) { }

void CR6_2300(InstRun& /*run*/) { }

void HI_2300(InstRun& /*run*/, const std::string& /*qualifier*/) { }

void QTY_2300(InstRun& /*run*/, const std::string& /*qualifier*/, const std::string& /*quantity*/, const std::string& /*unit*/) { }


}  // namespace inst
