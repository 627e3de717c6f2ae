// SPDX-License-Identifier: Apache-2.0
// The directory listing: one summary line per 277 file that holds status
// units, for listing incoming response files:
//
//   GS04|GS05|GS02|GS03|ISA13|GS06|ST02|claim responses|all responses|
//   claim acknowledgements|all acknowledgements|FILE NAME IN CAPITALS
//
// (one line, CR LF). The envelope values are those of the file's first
// transaction set. Files that are not valid 277 files, hold no units or fail
// to read get no line; their message is left as the pending message.
#pragma once

#include <string>
#include <vector>

namespace status {

struct StatusRun;

// Writes into the output file `output_name` (created anew) one line per file
// of `file_names` found in `directory` ("" = the working directory). Returns
// 0, except that when no line was written and `dir_all` is not set it returns
// the result of the last file handled. An output that cannot be created or
// written gives 8 ("Unable to write output file '...'" when a write fails).
int WriteDirectoryListing(StatusRun& run, const std::string& directory, const std::string& output_name, bool dir_all,
                          const std::vector<std::string>& file_names);

}  // namespace status
