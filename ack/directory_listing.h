// SPDX-License-Identifier: Apache-2.0
// The directory listing: one line per acknowledgement file, for listing
// incoming files:
//
//   ISA09 as CCYYMMDD|ISA10|ISA06|ISA08|ISA13|TA1 count|acknowledged sets|
//   accepted|accepted with errors|rejected|FILE NAME IN CAPITALS
//
// (one line, CR LF; the interchange values are those of the file's first
// interchange). A file that is not a valid acknowledgement file, or fails to
// read, gets no line; its message is left as the pending message.
#pragma once

#include <string>
#include <vector>

namespace ack {

struct AckRun;

// Writes into the output file `output_name` (created anew) one line per file
// of `file_names` found in `directory` ("" = the working directory). Returns
// 0, except that when no line was written and `dir_all` is not set it returns
// the exit code of the last file handled (its message in PendingMessage). An
// output that cannot be created or written gives 8.
int WriteAckListing(AckRun& run, const std::string& directory, const std::string& output_name, bool dir_all,
                    const std::vector<std::string>& file_names);

}  // namespace ack
