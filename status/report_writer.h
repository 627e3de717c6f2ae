// SPDX-License-Identifier: Apache-2.0
// The readable claim status report of one 277 file.
//
// The report follows the envelopes of the file: a header per functional group,
// a banner when a second interchange, group or transaction set starts, and
// totals at the end of every envelope. Inside, one block per status unit
// (transmission, information receiver, provider of service or claim) and one
// block per service line, with the status lines of each STC and the
// descriptions of its codes from the code tables. Lines end with CR LF.
#pragma once

#include <ostream>
#include <string>

namespace status {

struct StatusRun;

// Writes the report of the open input (OpenInput) into `output`. With
// `errors_only`, claim units of an acknowledgement are written only when a
// status of the claim or of one of its lines is rejected. Returns 0, or a
// failure code (12, 14, or the reader's 20, 24, 28) with PendingMessage set.
// Throws OutputWriteError when `output` fails to take a write.
int WriteStatusReport(StatusRun& run, std::ostream& output, bool errors_only);

// "Status Response", "Acknowledgement" or "Information Item" for a
// TransactionKind.
std::string KindLabel(int transaction_kind);

}  // namespace status
