#include "prof/service_line.h"

#include "prof/run_context.h"

namespace prof {

void service_line_body(ProfRun&, int) { }

}  // namespace prof
