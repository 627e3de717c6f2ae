// SPDX-License-Identifier: Apache-2.0
// What every program and tool of the project answers to --help and --version:
// the help text (usage, the files read and written, where the manual page
// is) and "NAME (emc-claims) VERSION", both on standard output with exit
// code 0. The version is the one number of the project's CMakeLists.txt that
// the package and the manual pages carry too.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ProgramInfo {
    std::string_view name;      // "clmprof"
    std::string_view help;      // usage and files, each line ending in '\n'
    std::string_view man_page;  // the manual page's name: "clmprof"
};

// The project's version, e.g. "0.1.0".
std::string_view ProjectVersion();

// When the command line (arguments without the program name) is exactly
// "--help" or "--version", writes the answer to `out` and returns true: the
// program then ends with exit code 0. Any other command line is the
// program's own, unchanged (a converter still ignores its arguments, a
// stsrept argument "--help" beside others is still a file name).
bool AnswerInfoRequest(const ProgramInfo& info, const std::vector<std::string>& arguments, std::ostream& out);

// The same for a main's argc and argv.
bool AnswerInfoRequest(const ProgramInfo& info, int argc, const char* const* argv, std::ostream& out);

}  // namespace platform
