// SPDX-License-Identifier: Apache-2.0
// The state of one stsrept run, passed to the reader, the recogniser and the
// writers. Everything the run keeps lives here; nothing is process-wide.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "status/code_lookup.h"
#include "status/constants.h"
#include "status/error_report.h"
#include "status/import_writer.h"
#include "status/loop_records.h"
#include "status/loop_recognition.h"
#include "status/output_file.h"
#include "status/text_forms.h"
#include "status/x12_reader.h"

namespace status {

struct StatusRun {
    // working_directory: where relative paths, ANSI277.ERR and ANSI277.IMP
    // are taken from; empty means the process's current directory.
    explicit StatusRun(std::filesystem::path working_directory = {});
    ~StatusRun();
    StatusRun(const StatusRun&) = delete;
    StatusRun& operator=(const StatusRun&) = delete;

    // A path as the run sees it: relative paths are taken from WorkingDirectory.
    std::filesystem::path Resolve(const std::filesystem::path& path) const;

    // Settings of the driver.
    std::filesystem::path WorkingDirectory;
    std::string InputPath;   // argument 1, trimmed
    std::string OutputName;  // argument 2, trimmed
    bool DirOne = false;
    bool DirAll = false;
    bool Import = false;
    bool ErrorsOnly = false;
    bool ReportMode = false;
    std::string DataDirectory;  // directory of the code tables, "" = working directory; ends with "/"
    bool OutputOpen = false;
    // The output names the input or a file the run reads, or another run is
    // writing it: the exit-time message must not replace it.
    bool OutputRefused = false;
    // Held while this run may remove and write the output.
    status::OutputLock OutputLock;

    // Code tables; started by the driver before any file is read.
    std::unique_ptr<status::CodeTables> CodeTables;
    // Currency form of the report's amounts: the host's regional setting.
    status::MoneyFormat MoneyFormat;

    // Failure reporting.
    std::string PendingMessage;
    int ExitCode = exit_code::kSuccess;
    ErrorReport Errors;

    // Reader.
    InputSource Input;
    status::InputDelimiters InputDelimiters;
    TAnsiRecord CurrentSegment{kSegmentTexts, 0};
    status::EnvelopeValues EnvelopeValues;
    int TransactionKind = transaction_kind::kUnclassified;
    bool LineStatusOptional = false;

    // Loop records.
    status::LoopDataStore LoopDataStore;

    // Recogniser.
    std::string CurrentLoop;
    int ResponseLevel = 0;
    bool PatientIsSubscriber = true;
    status::UnitCounters UnitCounters;

    // Import file.
    TImportSpecification ImportSpecification;
};

}  // namespace status
