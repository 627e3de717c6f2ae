// The readable claim status report of one 277 file.
#pragma once

#include <ostream>

namespace status {

struct StatusRun;

// Writes the report of the open input (OpenInput) into `output`. With
// `errors_only`, claim units of an acknowledgement are written only when a
// status of the claim or of one of its lines is rejected. Returns 0, or a
// failure code (12, 14, or the reader's 20, 24, 28) with PendingMessage set.
int WriteStatusReport(StatusRun& run, std::ostream& output, bool errors_only);

}  // namespace status
