// SPDX-License-Identifier: Apache-2.0
// The state of one ackrept run, passed to the reader and the writers.
// Everything the run keeps lives here; nothing is process-wide.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ack/code_lists.h"
#include "ack/constants.h"
#include "ack/sent_file.h"
#include "status/run_context.h"

namespace ack {

struct AckRun {
    // working_directory: where relative paths are taken from; empty means
    // the process's current directory.
    explicit AckRun(std::filesystem::path working_directory = {})
        : WorkingDirectory(working_directory), Reader(std::move(working_directory)) {}

    // A path as the run sees it: relative paths are taken from WorkingDirectory.
    std::filesystem::path Resolve(const std::filesystem::path& path) const {
        if (path.empty() || path.is_absolute() || WorkingDirectory.empty()) return path;
        return WorkingDirectory / path;
    }

    // Settings of the driver.
    std::filesystem::path WorkingDirectory;
    std::string InputPath;   // argument 1, trimmed
    std::string OutputName;  // argument 2, trimmed
    std::string SentPath;    // of /SENT:, trimmed; empty without it
    bool ErrorsOnly = false;
    bool Import = false;
    bool DirOne = false;
    bool DirAll = false;
    // The output names the input: the exit-time message must not replace it.
    bool OutputRefused = false;

    // Failure reporting: the single message of a failed run and its code.
    std::string PendingMessage;
    int ExitCode = exit_code::kSuccess;

    // The X12 reader of status/: input, delimiters, current segment and
    // envelope values.
    status::StatusRun Reader;

    CodeLists Codes;

    // The 837 the acknowledgement answers (/SENT:), loaded before the input
    // is read.
    std::unique_ptr<SentFile> Sent;
};

}  // namespace ack
