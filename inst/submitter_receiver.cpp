#include "inst/submitter_receiver.h"

#include "inst/run_context.h"

namespace inst {

void NM1_1000A(InstRun& /*run*/) { }

void PER_1000A(InstRun& /*run*/) { }

void NM1_1000B(InstRun& /*run*/) { }


}  // namespace inst
