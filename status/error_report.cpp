// SPDX-License-Identifier: Apache-2.0
#include "status/error_report.h"

#include "status/constants.h"
#include "status/output_file.h"
#include "status/run_context.h"

namespace status {

namespace {

void WriteLine(ErrorReport& report, std::string_view text) {
    report.File << text << "\r\n";
    report.File.flush();
}

}  // namespace

void WriteErrorEntry(StatusRun& run, std::string_view message, std::string_view loop) {
    ErrorReport& report = run.Errors;
    if (!report.Open) {
        if (report.CreationFailed) return;
        const auto mode = std::ios::binary | (report.CreatedThisRun ? std::ios::app : std::ios::trunc);
        report.File.clear();
        report.File.open(run.Resolve(kErrorReportFileName), std::ios::out | mode);
        if (!report.File.is_open()) {
            report.CreationFailed = true;
            SetPendingMessage(run, std::string("Cannot Open Error Report File ") + kErrorReportFileName);
            run.ExitCode = exit_code::kErrorReportNotCreated;
            return;
        }
        report.Open = true;
        report.CreatedThisRun = true;
    }

    const InputSource& input = run.Input;
    WriteLine(report, "");
    WriteLine(report, "Segment Number: " + std::to_string(input.SegmentsRead));
    if (input.GroupsRead > 1) {
        WriteLine(report, "Segment Number: " + std::to_string(input.GroupSegmentNumber) +
                              " in Functional Group (GS-GE) " + std::to_string(input.GroupsRead));
    }
    if (!loop.empty()) WriteLine(report, "Current Loop Level: " + std::string(loop));
    WriteLine(report, "");
    WriteLine(report, message);
    if (!report.File) {
        // A full disk or an I/O error: the report lacks this entry.
        report.File.close();
        report.Open = false;
        report.CreationFailed = true;
        report.WriteFailed = true;
        ReportErrorReportFailure(run);
    }
}

void ReportErrorReportFailure(StatusRun& run) {
    if (run.Errors.WriteFailed) {
        SetPendingMessage(run, UnwritableOutputMessage(kErrorReportFileName));
        run.ExitCode = exit_code::kOutputFailed;
        return;
    }
    // The file could not be created: a run that fails on its input must not
    // point at it for the details ("See ANSI277.ERR file ..."), nor end as
    // if the errors had been recorded. An output that cannot be written
    // stays the outcome; a listing of every file keeps its result.
    if (run.Errors.CreationFailed && run.ExitCode != exit_code::kSuccess &&
        run.ExitCode != exit_code::kOutputFailed) {
        SetPendingMessage(run, std::string("Cannot Open Error Report File ") + kErrorReportFileName);
        run.ExitCode = exit_code::kErrorReportNotCreated;
    }
}

void CloseErrorReport(StatusRun& run) {
    ErrorReport& report = run.Errors;
    if (!report.Open) return;
    report.File.close();
    report.Open = false;
}

void SetPendingMessage(StatusRun& run, std::string text) { run.PendingMessage = std::move(text); }

}  // namespace status
