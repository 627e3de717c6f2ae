// SPDX-License-Identifier: Apache-2.0
// ackrept: acknowledgement reporting (X12 TA1, 999, 997).
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ack/driver.h"
#include "platform/program_info.h"

namespace {

constexpr platform::ProgramInfo kInfo{
    "ackrept",
    "Usage: ackrept SOURCE_FILE OUTPUT_FILE [/ERR_ONLY | /IMPORT | /DIR_ONE] [/SENT:ANSI837_FILE]\n"
    "       ackrept SOURCE_DIRECTORY OUTPUT_FILE /DIR_ALL\n"
    "       ackrept --help | --version\n"
    "\n"
    "Writes the readable report of X12 acknowledgements (TA1, 999, 997);\n"
    "/ERR_ONLY: of rejected and erroneous parts only; /IMPORT: one import line\n"
    "per acknowledged transaction set; /DIR_ONE, /DIR_ALL: one listing line for\n"
    "the file, or for each file of the directory. /SENT: ties every error back\n"
    "to the claim, patient and segment of the 837 that was sent.\n"
    "\n"
    "Reads:   the acknowledgement SOURCE_FILE (or every file of\n"
    "         SOURCE_DIRECTORY); with /SENT: the sent ANSI837_FILE\n"
    "Writes:  OUTPUT_FILE (on failure its single message)\n",
    "ackrept"};

}  // namespace

int main(int argc, char** argv) {
    // An output FIFO or pipe whose reader has gone makes a write fail like a
    // full disk, with its message and exit code, rather than end the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (platform::AnswerInfoRequest(kInfo, arguments, std::cout)) return 0;
    ack::DriverEnvironment environment;
    std::error_code ec;
    environment.WorkingDirectory = std::filesystem::current_path(ec);
    environment.MessageOutput = &std::cerr;
    const int exit_code = ack::RunAckrept(arguments, environment);
    std::cout.flush();
    std::cerr.flush();
    return exit_code;
}
