#include "inst/service_line.h"

#include "inst/run_context.h"

namespace inst {

void write_service_lines(InstRun& /*run*/) { }


}  // namespace inst
