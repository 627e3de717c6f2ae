#include "inst/other_subscriber.h"

#include "inst/run_context.h"

namespace inst {

void SBR_2320(InstRun& /*run*/) { }

void CAS_2320(InstRun& /*run*/) { }

void DMG_2320(InstRun& /*run*/) { }

void OI_2320(InstRun& /*run*/) { }

void MIA_2320(InstRun& /*run*/) { }

void MOA_2320(InstRun& /*run*/) { }

void N3_2330(InstRun& /*run*/, const std::string& /*line1*/, const std::string& /*line2*/) { }

void N4_2330(InstRun& /*run*/, const std::string& /*city*/, const std::string& /*state*/, std::string& /*postal_code*/, const std::string& /*country*/) { }

void REF_2330A(InstRun& /*run*/) { }

void NM1_2330C(InstRun& /*run*/) { }

bool NM1_OTHER_PAYER_FACILITY(InstRun& /*run*/) { return false; }

void REF_OTHER_PAYER_FACILITY(InstRun& /*run*/) { }


}  // namespace inst
