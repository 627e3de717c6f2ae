// SPDX-License-Identifier: Apache-2.0
// The ackrept program: command line, order of work and the exit-time message.
//
//   ackrept SOURCE OUTPUT_FILE [/ERR_ONLY | /IMPORT | /DIR_ONE | /DIR_ALL] [/SENT:ANSI837.DAT]
//
// Without a mode switch the readable acknowledgement report of the TA1, 999
// or 997 file SOURCE is written into the output file; /ERR_ONLY leaves out
// what was accepted without errors; /IMPORT writes the import file; /DIR_ONE
// and /DIR_ALL write a one-line-per-file listing of the file, or of every
// entry of the directory SOURCE. /SENT: names the 837 the acknowledgement
// answers (report and import file): its control numbers must match, and
// every error is followed back to the sent segment, claim and patient.
//
// A run that fails ends with a non-zero exit code and one message, which
// replaces the content of the output file (on standard error, headed
// "Ackrept Message", when no output was named, when the output cannot take
// it, and when the output names the input or the sent file).
#pragma once

#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

namespace ack {

struct AckRun;

// What the run takes from its surroundings.
struct DriverEnvironment {
    std::filesystem::path WorkingDirectory;    // empty: the process's current directory
    std::ostream* MessageOutput = &std::cerr;  // where a message that no file takes is shown
};

// Runs ackrept with its arguments (the program name not included) and
// returns the exit code.
int RunAckrept(const std::vector<std::string>& arguments, const DriverEnvironment& environment);

}  // namespace ack
