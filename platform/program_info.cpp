// SPDX-License-Identifier: Apache-2.0
#include "platform/program_info.h"

#ifndef CLAIMS_VERSION
#error "CLAIMS_VERSION (the project version) must be defined by the build"
#endif

namespace platform {

// Answers a lone --help or --version on the given stream; the argc and argv form copies its
// arguments and leaves the decision to the vector form.
std::string_view ProjectVersion() { return CLAIMS_VERSION; }

bool AnswerInfoRequest(const ProgramInfo& info, const std::vector<std::string>& arguments, std::ostream& out) {
    // Also guards the access to arguments[0] when there are none.
    if (arguments.size() != 1) return false;
    if (arguments[0] == "--version") {
        out << info.name << " (emc-claims) " << ProjectVersion() << '\n';
    } else if (arguments[0] == "--help") {
        out << info.help << "\nThe manual page tells more: man " << info.man_page << '\n';
    } else {
        return false;
    }
    out.flush();
    return true;
}

bool AnswerInfoRequest(const ProgramInfo& info, int argc, const char* const* argv, std::ostream& out) {
    std::vector<std::string> arguments;
    // Starts at 1 to pass over the program name.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return AnswerInfoRequest(info, arguments, out);
}

}  // namespace platform
