// SPDX-License-Identifier: Apache-2.0
#include "status/driver.h"

#include <fstream>
#include <system_error>

#include "platform/message_box.h"
#include "status/code_lookup.h"
#include "status/constants.h"
#include "status/directory_listing.h"
#include "status/error_report.h"
#include "status/import_writer.h"
#include "status/output_file.h"
#include "status/report_writer.h"
#include "status/run_context.h"
#include "status/x12_reader.h"

namespace status {

namespace {

namespace fs = std::filesystem;

void Fail(StatusRun& run, std::string message, int exit_code) {
    SetPendingMessage(run, std::move(message));
    run.ExitCode = exit_code;
}

// The input of the report and import modes exists but cannot be read.
void FailUnreadableInput(StatusRun& run) {
    Fail(run, "Unable to read ANSI-277 file '" + run.InputPath + "'", exit_code::kInputNotFound);
}

// Creates the output file of a writer, replacing an existing one.
bool CreateOutput(StatusRun& run, std::ofstream& output) {
    output.open(run.Resolve(run.OutputName), std::ios::binary | std::ios::trunc);
    if (!output.is_open()) {
        Fail(run, "Unable to create output file '" + run.OutputName + "'", exit_code::kOutputFailed);
        return false;
    }
    run.OutputOpen = true;
    return true;
}

// Closes the output file of a writer; throws OutputWriteError when what was
// still pending cannot be written.
void CloseOutput(StatusRun& run, std::ofstream& output) {
    run.OutputOpen = false;
    if (!output.is_open()) return;
    output.close();
    if (output.fail()) throw OutputWriteError();
}

// The refusal of an output that names the input, before anything is removed.
bool RefuseOutputNamingTheInput(StatusRun& run, const std::string& input) {
    const fs::path input_path = run.Resolve(input);
    if (!NamesTheInput(run.Resolve(run.OutputName), input_path)) return false;
    run.OutputRefused = true;
    Fail(run,
         "Output file '" + run.OutputName + "' is the input " + (IsExistingDirectory(input_path) ? "directory" : "file") +
             " '" + input + "'",
         exit_code::kOutputFailed);
    return true;
}

// An output that names a file the run reads or keeps beside its output (the
// error report, the import field specification, a code table) or, with
// /DIR_ALL, an entry of the input directory is refused like the input itself.
bool RefuseOutputNamingASideFile(StatusRun& run, const std::string& input, bool dir_all,
                                 const platform::UserSettings& settings) {
    const fs::path output = run.Resolve(run.OutputName);
    std::string what;
    if (NamesTheFile(output, run.Resolve(kErrorReportFileName))) {
        what = std::string("is the error report file '") + kErrorReportFileName + "'";
    } else if (NamesTheFile(output, run.Resolve(kImportSpecificationFileName))) {
        what = std::string("is the import field specification file '") + kImportSpecificationFileName + "'";
    } else if (dir_all && IsExistingDirectory(run.Resolve(input)) && IsInDirectory(output, run.Resolve(input))) {
        what = "is in the input directory '" + input + "'";
    } else {
        const CodeTables tables(DataDirectorySetting(run, settings), run.WorkingDirectory);
        std::vector<CodeTableLayout> layouts{StatusTableLayout()};
        for (int code_type = kCodeTypeAdaCode; code_type <= kCodeTypeModifier; ++code_type) {
            layouts.push_back(*CodeTableLayoutFor(code_type));
        }
        for (const CodeTableLayout& layout : layouts) {
            const auto table = platform::DbfTable::Locate(tables.TablePath(layout.file));
            if (table && NamesTheInput(output, *table)) {
                what = "is the code table '" + table->string() + "'";
                break;
            }
        }
    }
    if (what.empty()) return false;
    run.OutputRefused = true;
    Fail(run, "Output file '" + run.OutputName + "' " + what, exit_code::kOutputFailed);
    return true;
}

// One run per output file: a second run ends at once rather than remove
// and replace what the first one is writing. A device or FIFO named as
// output is never removed: there is nothing to guard.
bool LockOutput(StatusRun& run) {
    const fs::path output = run.Resolve(run.OutputName);
    std::error_code ec;
    const fs::file_status target = fs::status(output, ec);  // through links
    if (fs::exists(target) && !fs::is_regular_file(target)) return true;
    if (run.OutputLock.Acquire(output) != OutputLock::Outcome::kHeld) return true;
    run.OutputRefused = true;
    Fail(run, "Output file '" + run.OutputName + "' is in use by another run", exit_code::kOutputFailed);
    return false;
}

// DirOne: the file-name part of the input path and its directory part (with
// its trailing "/", empty when there is none).
void SplitInputPath(const std::string& path, std::string& directory, std::string& name) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        directory.clear();
        name = path;
    } else {
        directory = path.substr(0, slash + 1);
        name = path.substr(slash + 1);
    }
}

// DirAll: every entry of the directory, subdirectories included, in the order
// the enumeration returns them.
std::vector<std::string> DirectoryEntries(const StatusRun& run) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(run.Resolve(run.InputPath))) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

void RunWriter(StatusRun& run) {
    if (run.DirOne || run.DirAll) {
        std::string directory;
        std::vector<std::string> names;
        if (run.DirOne) {
            std::string name;
            SplitInputPath(run.InputPath, directory, name);
            names.push_back(name);
        } else {
            directory = run.InputPath;
            try {
                names = DirectoryEntries(run);
            } catch (const fs::filesystem_error&) {
                Fail(run, "Unable to read ANSI-277 directory '" + run.InputPath + "'", exit_code::kInputNotFound);
                return;
            }
        }
        run.ExitCode = WriteDirectoryListing(run, directory, run.OutputName, run.DirAll, names);
        return;
    }

    if (!run.Import && !run.ReportMode) return;

    std::ofstream output;
    try {
        OpenInput(run, run.InputPath);
        if (CreateOutput(run, output)) {
            if (run.Import) {
                if (LoadImportSpecification(run)) {
                    run.ExitCode = WriteImportFile(run, output);
                } else {
                    Fail(run, "Unable to load import field specification file.",
                         exit_code::kImportSpecificationFailed);
                }
            } else {
                run.ExitCode = WriteStatusReport(run, output, run.ErrorsOnly);
            }
            CloseOutput(run, output);
        }
    } catch (const InputReadError&) {
        FailUnreadableInput(run);
    } catch (const OutputWriteError&) {
        // A full disk or an I/O error: whatever the input held, the output is
        // incomplete.
        Fail(run, UnwritableOutputMessage(run.OutputName), exit_code::kOutputFailed);
    }
    if (output.is_open()) output.close();
    run.OutputOpen = false;
    CloseInput(run);
}

}  // namespace

std::string TrimArgument(const std::string& argument) {
    std::size_t first = 0;
    std::size_t last = argument.size();
    while (first < last && static_cast<unsigned char>(argument[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(argument[last - 1]) <= ' ') --last;
    return argument.substr(first, last - first);
}

std::string DataDirectorySetting(const StatusRun& run, const platform::UserSettings& settings) {
    try {
        const auto value = settings.Read("General", "DataDirectory");
        if (!value || value->empty()) return {};
        std::string directory = *value;
        if (directory.back() != '/') directory.push_back('/');
        const fs::path resolved = run.Resolve(directory);
        if (!IsExistingDirectory(resolved)) return {};
        return resolved.string();
    } catch (const std::exception&) {
        return {};
    }
}

std::string ReadDataDirectory(const StatusRun& run, const platform::UserSettings& settings) {
    try {
        if (!settings.OpenOrCreate()) return {};
    } catch (const std::exception&) {
        return {};
    }
    return DataDirectorySetting(run, settings);
}

void RunDispatch(StatusRun& run, const std::vector<std::string>& arguments, const DriverEnvironment& environment) {
    // 1. Flags start cleared (a fresh run).
    // 2. Usage.
    if (arguments.size() < 2) {
        Fail(run, "Usage: STSREPT.EXE SOURCE_277_FILE REPORT_OUTPUT_FILE", exit_code::kUsage);
        return;
    }

    // 3. Loop tables.
    BuildLoopTables(run.LoopDataStore);

    // 4. Old outputs go before the input is examined, but an output that
    // names the input is refused before anything is touched, and only regular
    // files are removed (a device or FIFO is written to, not deleted).
    run.OutputName = TrimArgument(arguments[1]);
    const std::string input = TrimArgument(arguments[0]);
    if (RefuseOutputNamingTheInput(run, input)) return;
    const bool dir_all = arguments.size() == 3 && TrimArgument(arguments[2]) == kSwitchDirAll;
    if (RefuseOutputNamingASideFile(run, input, dir_all, platform::UserSettings(environment.SettingsFile))) return;
    if (!LockOutput(run)) return;
    RemoveOldFile(run.Resolve(run.OutputName));
    RemoveOldFile(run.Resolve(kErrorReportFileName));

    // 5. Mode.
    if (arguments.size() == 2) {
        run.ReportMode = true;
    } else if (arguments.size() == 3) {
        const std::string option = TrimArgument(arguments[2]);
        if (option == kSwitchErrorsOnly) {
            run.ErrorsOnly = true;
            run.ReportMode = true;
        } else if (option == kSwitchImport) {
            run.Import = true;
        } else if (option == kSwitchDirOne) {
            run.DirOne = true;
        } else if (option == kSwitchDirAll) {
            run.DirAll = true;
        }
    }

    // 6. The input must exist.
    run.InputPath = TrimArgument(arguments[0]);
    if (run.DirAll) {
        if (!IsExistingDirectory(run.Resolve(run.InputPath))) {
            Fail(run, "Unable to locate ANSI-277 directory '" + run.InputPath + "'", exit_code::kInputNotFound);
            return;
        }
        if (run.InputPath.empty() || run.InputPath.back() != '/') run.InputPath.push_back('/');
    } else if (!IsExistingFile(run.Resolve(run.InputPath))) {
        Fail(run, "Unable to locate ANSI-277 file '" + run.InputPath + "'", exit_code::kInputNotFound);
        return;
    }

    // 7. Code-table engine and data directory.
    try {
        run.DataDirectory = ReadDataDirectory(run, platform::UserSettings(environment.SettingsFile));
        run.CodeTables = std::make_unique<CodeTables>(run.DataDirectory, run.WorkingDirectory);
    } catch (const std::exception&) {
        Fail(run, "Unable to initialize Codebase database engine.", exit_code::kCodeTablesFailed);
        return;
    }

    // 8. The status response code table; closed again in step 10 whatever happens.
    if (!run.CodeTables->OpenStatusTable()) {
        Fail(run, "Unable to open status response code table.", exit_code::kCodeTablesFailed);
    } else {
        // 9. Dispatch.
        try {
            RunWriter(run);
        } catch (...) {
            run.CodeTables->CloseStatusTable();
            throw;
        }
    }

    // 10.
    run.CodeTables->CloseStatusTable();
}

void ExitReporter(StatusRun& run, std::size_t argument_count, std::ostream& message_output) {
    // Structure errors that could not be recorded: whatever else was
    // written is incomplete.
    ReportErrorReportFailure(run);
    if (run.ExitCode != exit_code::kSuccess) {
        if (argument_count < 2) {
            platform::ShowMessageBox(message_output, kMessageCaption, run.PendingMessage);
        } else {
            // The message must reach the user even when the output cannot be
            // written, and must never replace the input.
            const bool written = !run.OutputRefused &&
                                 ReplaceFileContent(run.Resolve(run.OutputName), run.PendingMessage + "\r\n");
            if (!written) platform::ShowMessageBox(message_output, kMessageCaption, run.PendingMessage);
        }
    }
    CloseErrorReport(run);
}

int RunStsrept(const std::vector<std::string>& arguments, const DriverEnvironment& environment) {
    StatusRun run(environment.WorkingDirectory);
    try {
        RunDispatch(run, arguments, environment);
    } catch (const InputReadError&) {
        CloseInput(run);
        FailUnreadableInput(run);
    } catch (...) {
        CloseInput(run);
        Fail(run, "Input file '" + run.InputPath + " is not a valid " + "ANSI-277 file (unexpected exception)",
             exit_code::kInvalidInput);
    }
    std::ostream& message_output = environment.MessageOutput != nullptr ? *environment.MessageOutput : std::cerr;
    ExitReporter(run, arguments.size(), message_output);
    return run.ExitCode;
}

}  // namespace status
