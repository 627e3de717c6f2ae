#include "inst/other_payer_loops.h"

#include "inst/run_context.h"

namespace inst {

void write_other_payer(InstRun& /*run*/) {}

}  // namespace inst
