// SPDX-License-Identifier: Apache-2.0
// The error report ANSI277.ERR and the pending failure message.
//
// Structure errors found while recognising the loops are appended to
// ANSI277.ERR in the working directory, each entry telling where in the input
// the error was found. The file is created by the first entry of the run; an
// entry written after CloseErrorReport (several files in one run) appends, so
// the entries of earlier files are kept.
//
// PendingMessage is the single failure message of the run: every failure
// replaces it, and the driver shows it at exit when the exit code is not 0.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace status {

struct StatusRun;

struct ErrorReport {
    std::ofstream File;
    bool Open = false;
    bool CreatedThisRun = false;   // later openings append
    bool CreationFailed = false;   // no further entry is attempted during the run
    bool WriteFailed = false;      // an entry could not be written (full disk): the run fails
};

// Appends one entry: an empty line, "Segment Number: " and the file-wide
// segment count, the count within the functional group when the file has had
// more than one group, the loop label when not empty, an empty line and the
// message; CR LF line ends, flushed line by line. When the file cannot be
// created: PendingMessage "Cannot Open Error Report File ANSI277.ERR" and
// ExitCode 16.
void WriteErrorEntry(StatusRun& run, std::string_view message, std::string_view loop);

// When an entry could not be written, the file is closed, no further entry
// is attempted, and the run ends with ExitCode 8 and "Unable to write output
// file 'ANSI277.ERR'" whatever else it found (see ReportErrorReportFailure).
//
// Closes the file when it is open.
void CloseErrorReport(StatusRun& run);

// Makes a failed write of the error report the outcome of the run; when the
// file could not be created, a run that otherwise fails (except on its own
// output) ends with ExitCode 16 and "Cannot Open Error Report File
// ANSI277.ERR", whatever structure error came after.
void ReportErrorReportFailure(StatusRun& run);

// Replaces PendingMessage.
void SetPendingMessage(StatusRun& run, std::string text);

}  // namespace status
