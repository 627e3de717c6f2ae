#include "inst/claim_providers.h"

#include "inst/run_context.h"

namespace inst {

bool NM1_PROVIDER(InstRun& /*run*/, const std::string& /*entity_code*/, const std::string& /*entity_type*/, const std::string& /*last_name*/, const std::string& /*first_name*/, const std::string& /*middle_name*/, const std::string& /*suffix*/, const std::string& /*qualifier*/, const std::string& /*identifier*/) { return false; }

bool NM1_SERVICE_FACILITY(InstRun& /*run*/) { return false; }

void N3_SERVICE_FACILITY(InstRun& /*run*/) { }

void N4_SERVICE_FACILITY(InstRun& /*run*/) { }

void REF_SERVICE_FACILITY(InstRun& /*run*/) { }


}  // namespace inst
