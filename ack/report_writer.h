// SPDX-License-Identifier: Apache-2.0
// The readable acknowledgement report.
//
// For every interchange its envelope; for every TA1 what became of the sent
// interchange; for every 999 or 997 the sent group it answers, a block per
// acknowledged transaction set with its status and every error (segment,
// position, loop, element, bad value, each code with its meaning), and the
// group's status. With a sent file (/SENT:) each error also names the claims
// of the sent segment (CLM01) with their patients, the segment as sent and
// the value of the element at fault. With ErrorsOnly, accepted sets without
// errors and TA1s that accept without a note are left out (the totals still
// count them). Totals end the report.
#pragma once

#include <ostream>

namespace ack {

struct AckRun;

// Writes the report of the open input into `output`. Throws AckFailure,
// status::InputReadError and status::OutputWriteError.
void WriteAckReport(AckRun& run, std::ostream& output, bool errors_only);

}  // namespace ack
