// SPDX-License-Identifier: Apache-2.0
#include "ack/driver.h"

#include <fstream>
#include <system_error>

#include "ack/constants.h"
#include "ack/directory_listing.h"
#include "ack/failure.h"
#include "ack/import_writer.h"
#include "ack/report_writer.h"
#include "ack/run_context.h"
#include "platform/message_box.h"
#include "status/driver.h"
#include "status/output_file.h"
#include "status/x12_reader.h"

namespace ack {

namespace {

namespace fs = std::filesystem;

using status::IsExistingDirectory;
using status::IsExistingFile;

const char* const kUsage =
    "Usage: ACKREPT SOURCE_ACK_FILE REPORT_OUTPUT_FILE [/ERR_ONLY | /IMPORT | /DIR_ONE | /DIR_ALL] "
    "[/SENT:ANSI837.DAT]";

// The switches after the output name; false (with the message set) when one
// is unknown, repeated, or does not go with the others.
bool TakeSwitches(AckRun& run, const std::vector<std::string>& arguments) {
    // Counts the mode switches seen, so the same one given twice is refused just like two
    // different ones.
    int modes = 0;
    bool sent = false;
    // The first two arguments are the input and output names, already taken by Dispatch.
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        const std::string option = status::TrimArgument(arguments[i]);
        const std::string sent_prefix = kSwitchSent;
        // A prefix test, as the file name follows in the same argument: "/SENT:ANSI837.DAT" gives
        // the path "ANSI837.DAT". An option shorter than the prefix simply compares unequal.
        if (option.compare(0, sent_prefix.size(), sent_prefix) == 0) {
            run.SentPath = status::TrimArgument(option.substr(sent_prefix.size()));
            if (sent || run.SentPath.empty()) {
                run.PendingMessage = sent ? "Switch /SENT: given twice" : "Switch /SENT: names no file";
                return false;
            }
            sent = true;
            continue;
        }
        if (option == kSwitchErrorsOnly) {
            run.ErrorsOnly = true;
        } else if (option == kSwitchImport) {
            run.Import = true;
        } else if (option == kSwitchDirOne) {
            run.DirOne = true;
        } else if (option == kSwitchDirAll) {
            run.DirAll = true;
        } else {
            run.PendingMessage = "Unknown switch '" + option + "'. " + kUsage;
            return false;
        }
        ++modes;
    }
    if (modes > 1) {
        run.PendingMessage = std::string("Only one of /ERR_ONLY, /IMPORT, /DIR_ONE and /DIR_ALL may be given. ") + kUsage;
        return false;
    }
    if (sent && (run.DirOne || run.DirAll)) {
        run.PendingMessage = "Switch /SENT: is not used with /DIR_ONE or /DIR_ALL";
        return false;
    }
    return true;
}

// Sets message and code together, since ReportExit shows PendingMessage for any code other than
// success.
void Fail(AckRun& run, std::string message, int code) {
    run.PendingMessage = std::move(message);
    run.ExitCode = code;
}

// An output that names the input or the sent file is refused before
// anything is touched.
bool RefuseOutput(AckRun& run, const std::string& path, const char* what) {
    // An empty path means that no such file was given, as with a run without /SENT:. Both names
    // are resolved first, so they are compared from the same working directory.
    if (path.empty() || !status::NamesTheInput(run.Resolve(run.OutputName), run.Resolve(path))) return false;
    // Keeps ReportExit from writing the message into this file, which would destroy the input or
    // sent file.
    run.OutputRefused = true;
    Fail(run, "Output file '" + run.OutputName + "' is the " + what + " '" + path + "'", exit_code::kOutputFailed);
    return true;
}

void RunListing(AckRun& run) {
    std::string directory;
    std::vector<std::string> names;
    if (run.DirOne) {
        // The slash stays with the directory: "in/a.999" gives "in/" and "a.999". A path without a
        // slash gives an empty directory, which stands for the working directory.
        const auto slash = run.InputPath.find_last_of('/');
        directory = slash == std::string::npos ? "" : run.InputPath.substr(0, slash + 1);
        names.push_back(slash == std::string::npos ? run.InputPath : run.InputPath.substr(slash + 1));
    } else {
        directory = run.InputPath;
        try {
            // The names are gathered in full before WriteAckListing creates the output, so an
            // output newly created in the same directory does not list itself. They keep the order
            // of the iterator, which the standard leaves open.
            for (const auto& entry : fs::directory_iterator(run.Resolve(run.InputPath))) {
                names.push_back(entry.path().filename().string());
            }
        } catch (const fs::filesystem_error&) {
            Fail(run, "Unable to read acknowledgement directory '" + run.InputPath + "'", exit_code::kInputNotFound);
            return;
        }
    }
    // Only the code is set, because WriteAckListing leaves its own message in PendingMessage.
    run.ExitCode = WriteAckListing(run, directory, run.OutputName, run.DirAll, names);
}

void RunWriter(AckRun& run) {
    // Declared outside the try block so that it can still be closed after a failure.
    std::ofstream output;
    try {
        // The input is opened first; if that throws, no output file has been created yet.
        status::OpenInput(run.Reader, run.InputPath);
        output.open(run.Resolve(run.OutputName), std::ios::binary | std::ios::trunc);
        if (!output.is_open()) {
            Fail(run, "Unable to create output file '" + run.OutputName + "'", exit_code::kOutputFailed);
        } else {
            if (run.Import) {
                WriteAckImport(run, output);
            } else {
                WriteAckReport(run, output, run.ErrorsOnly);
            }
            output.close();
            // The close writes out what is still buffered, so only now is it known whether the
            // whole output was taken.
            if (output.fail()) throw status::OutputWriteError();
        }
    } catch (const AckFailure& failure) {
        Fail(run, failure.what(), failure.code());
    } catch (const status::InputReadError&) {
        Fail(run, "Unable to read acknowledgement file '" + run.InputPath + "'", exit_code::kInputNotFound);
    } catch (const status::OutputWriteError&) {
        Fail(run, status::UnwritableOutputMessage(run.OutputName), exit_code::kOutputFailed);
    }
    // Still open when a writer threw. It has to be closed before ReportExit replaces the partial
    // content with the message.
    if (output.is_open()) output.close();
    status::CloseInput(run.Reader);
}

// The order of the steps matters: names and switches first, then the refusal of an output that is
// an input, and only then the first change to the disk. Each failing step sets message and code
// and returns, leaving the report to ReportExit.
void Dispatch(AckRun& run, const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) {
        Fail(run, kUsage, exit_code::kUsage);
        return;
    }
    // Taken before the switches are looked at, so that a message about a bad switch can go into
    // the output file.
    run.OutputName = status::TrimArgument(arguments[1]);
    run.InputPath = status::TrimArgument(arguments[0]);
    if (!TakeSwitches(run, arguments)) {
        run.ExitCode = exit_code::kUsage;
        return;
    }
    // Has to come before RemoveOldFile, which would otherwise be given the input or sent file
    // itself.
    if (RefuseOutput(run, run.InputPath, IsExistingDirectory(run.Resolve(run.InputPath)) ? "input directory" : "input file") ||
        RefuseOutput(run, run.SentPath, "sent file")) {
        return;
    }
    status::RemoveOldFile(run.Resolve(run.OutputName));

    // /DIR_ALL needs a directory as input; the other modes, /DIR_ONE among them, need a file.
    if (run.DirAll) {
        if (!IsExistingDirectory(run.Resolve(run.InputPath))) {
            Fail(run, "Unable to locate acknowledgement directory '" + run.InputPath + "'", exit_code::kInputNotFound);
            return;
        }
    } else if (!IsExistingFile(run.Resolve(run.InputPath))) {
        Fail(run, "Unable to locate acknowledgement file '" + run.InputPath + "'", exit_code::kInputNotFound);
        return;
    }
    if (run.DirOne || run.DirAll) {
        RunListing(run);
        return;
    }
    if (!run.SentPath.empty()) {
        if (!IsExistingFile(run.Resolve(run.SentPath))) {
            Fail(run, "Unable to locate sent file '" + run.SentPath + "'", exit_code::kInputNotFound);
            return;
        }
        try {
            // Read before RunWriter creates the output, so a sent file that cannot be used ends
            // the run with its own message and code before any report is begun.
            run.Sent = std::make_unique<SentFile>(run.Resolve(run.SentPath), run.SentPath);
        } catch (const AckFailure& failure) {
            Fail(run, failure.what(), failure.code());
            return;
        }
    }
    RunWriter(run);
}

// Shows the message of a failed run: as the only content of the output
// file, or on the message output when no output was named, when it is
// refused or when it cannot take the message.
void ReportExit(AckRun& run, std::size_t argument_count, std::ostream& message_output) {
    if (run.ExitCode == exit_code::kSuccess) return;
    // The operands are tried in order: the file is written only when an output was named and not
    // refused. If that write fails too, the message goes to the message output.
    const bool written = argument_count >= 2 && !run.OutputRefused &&
                         status::ReplaceFileContent(run.Resolve(run.OutputName), run.PendingMessage + "\r\n");
    if (!written) platform::ShowMessageBox(message_output, kMessageCaption, run.PendingMessage);
}

}  // namespace

int RunAckrept(const std::vector<std::string>& arguments, const DriverEnvironment& environment) {
    AckRun run(environment.WorkingDirectory);
    try {
        Dispatch(run, arguments);
    } catch (const std::exception&) {
        // An exception that RunWriter or RunListing does not catch skips their own closing of the
        // input, so it is done here.
        status::CloseInput(run.Reader);
        Fail(run, "Input file '" + run.InputPath + "' is not a valid acknowledgement file (unexpected exception)",
             exit_code::kInvalidInput);
    }
    // Without a stream in the environment the message goes to standard error.
    std::ostream& message_output = environment.MessageOutput != nullptr ? *environment.MessageOutput : std::cerr;
    ReportExit(run, arguments.size(), message_output);
    return run.ExitCode;
}

}  // namespace ack
