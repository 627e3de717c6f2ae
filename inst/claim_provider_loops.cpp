#include "inst/claim_provider_loops.h"

#include "inst/run_context.h"

namespace inst {

void write_claim_providers(InstRun& /*run*/) {}

}  // namespace inst
