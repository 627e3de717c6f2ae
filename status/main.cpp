// SPDX-License-Identifier: Apache-2.0
// stsrept: claim status response reporting (X12 277).
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/program_info.h"
#include "platform/user_settings.h"
#include "status/driver.h"

namespace {

// Turns the command line into one run and its exit code. An information request is answered first
// and ends the process with 0; other arguments go to RunStsrept with an environment that holds the
// working directory, the settings file and standard error as the stream for messages. The signal
// setting comes before both, so it covers the answer text as well as the report.
constexpr platform::ProgramInfo kInfo{
    "stsrept",
    "Usage: stsrept SOURCE_277_FILE OUTPUT_FILE [/ERR_ONLY | /IMPORT | /DIR_ONE]\n"
    "       stsrept SOURCE_DIRECTORY OUTPUT_FILE /DIR_ALL\n"
    "       stsrept --help | --version\n"
    "\n"
    "Writes the readable status report of an X12 277 claim status response;\n"
    "/ERR_ONLY: of rejected acknowledgement claims only; /IMPORT: the import\n"
    "file whose fields ANSI277.IMP chooses; /DIR_ONE, /DIR_ALL: one listing\n"
    "line for the file, or for each file of the directory.\n"
    "\n"
    "Reads:   the X12 277 claim status response SOURCE_277_FILE (or every file\n"
    "         of SOURCE_DIRECTORY); ANSI277.IMP in the working directory\n"
    "         (/IMPORT); the code tables RESPCODE.DBF, HCPCS.DBF, ICD.DBF,\n"
    "         REVCODE.DBF and MOD.DBF in the directory named by DataDirectory\n"
    "         in ${XDG_CONFIG_HOME:-~/.config}/Corvane/Brellix.conf\n"
    "Writes:  OUTPUT_FILE (on failure its single message); structure errors\n"
    "         in ANSI277.ERR in the working directory\n",
    "stsrept"};

}  // namespace

int main(int argc, char** argv) {
    // An output FIFO or pipe whose reader has gone makes a write fail like a
    // full disk, with its message and exit code, rather than end the process.
    std::signal(SIGPIPE, SIG_IGN);
    // With an argc of 0 there is no program name to skip, so the range stays empty instead of
    // starting past its end.
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (platform::AnswerInfoRequest(kInfo, arguments, std::cout)) return 0;
    status::DriverEnvironment environment;
    std::error_code ec;
    // The error_code form does not throw when the working directory cannot be read; the path is
    // then empty.
    environment.WorkingDirectory = std::filesystem::current_path(ec);
    environment.SettingsFile = platform::DefaultSettingsFile();
    environment.MessageOutput = &std::cerr;
    const int exit_code = status::RunStsrept(arguments, environment);
    std::cout.flush();
    std::cerr.flush();
    return exit_code;
}
