// The directory listing: one summary line per 277 file.
#pragma once

#include <string>
#include <vector>

namespace status {

struct StatusRun;

// Writes into the output file `output_name` (created anew) one line per file
// of `file_names` found in `directory` ("" = the working directory). Returns
// 0, except that when no line was written and `dir_all` is not set it returns
// the result of the last file handled.
int WriteDirectoryListing(StatusRun& run, const std::string& directory, const std::string& output_name, bool dir_all,
                          const std::vector<std::string>& file_names);

}  // namespace status
