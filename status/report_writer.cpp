#include "status/report_writer.h"

#include "status/run_context.h"

namespace status {

int WriteStatusReport(StatusRun& /*run*/, std::ostream& /*output*/, bool /*errors_only*/) { return 0; }

}  // namespace status
