// SPDX-License-Identifier: Apache-2.0
// The stsrept program: command line, order of work and the exit-time message.
//
//   stsrept SOURCE_277_FILE REPORT_OUTPUT_FILE [/ERR_ONLY | /IMPORT | /DIR_ONE | /DIR_ALL]
//
// Without a switch the readable status report is written into the output
// file; /ERR_ONLY restricts acknowledgement claims to rejected ones; /IMPORT
// writes the import file; /DIR_ONE and /DIR_ALL write a one-line-per-file
// listing of the file, or of every entry of the directory named by argument 1.
// Structure errors go to ANSI277.ERR in the working directory. A run that
// fails ends with a non-zero exit code and one message, which replaces the
// content of the output file (on standard error when no output was named).
#pragma once

#include <cstddef>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/user_settings.h"

namespace status {

struct StatusRun;

// What the run takes from its surroundings.
struct DriverEnvironment {
    std::filesystem::path WorkingDirectory;  // empty: the process's current directory
    std::filesystem::path SettingsFile;      // per-user settings holding DataDirectory; empty: none
    std::ostream* MessageOutput = &std::cerr;  // where the message box is shown
};

// Runs stsrept with its arguments (the program name not included) and returns
// the exit code. Everything that goes wrong ends here, with the message shown
// by ExitReporter.
int RunStsrept(const std::vector<std::string>& arguments, const DriverEnvironment& environment);

// Start-up and dispatch (every step before the exit-time message); sets
// PendingMessage and ExitCode of the run.
void RunDispatch(StatusRun& run, const std::vector<std::string>& arguments, const DriverEnvironment& environment);

// Shows the pending message of a failed run: in the message box when fewer
// than two arguments were given, otherwise as the only content of the output
// file (in the message box when that file cannot be written, or when it was
// refused: the input, a file the run reads, or an output another run is
// writing). Closes ANSI277.ERR.
void ExitReporter(StatusRun& run, std::size_t argument_count, std::ostream& message_output);

// The data directory of the code tables from the "DataDirectory" value of
// section "General" of the user settings (the settings file is created when
// missing). "/" is appended when missing; a relative value is taken from the
// run's working directory. Empty when the value is missing or empty, names no
// existing directory, or the settings cannot be read.
std::string ReadDataDirectory(const StatusRun& run, const platform::UserSettings& settings);

// The same value without creating the settings file when it is missing.
std::string DataDirectorySetting(const StatusRun& run, const platform::UserSettings& settings);

// Trims leading and trailing blanks (and other control characters) of an argument.
std::string TrimArgument(const std::string& argument);

}  // namespace status
