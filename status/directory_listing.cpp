// SPDX-License-Identifier: Apache-2.0
#include "status/directory_listing.h"

#include <array>
#include <cctype>
#include <exception>
#include <fstream>

#include "status/constants.h"
#include "status/error_report.h"
#include "status/import_writer.h"
#include "status/loop_recognition.h"
#include "status/loop_records.h"
#include "status/output_file.h"
#include "status/run_context.h"
#include "status/x12_reader.h"

namespace status {

namespace {

// What the listing keeps of one file.
struct FileSummary {
    // Set at the first transaction, so the header values describe that one, while the counters
    // below add up over all transactions visited in the file.
    bool HeaderTaken = false;
    std::string ISA13, GS04, GS05, GS02, GS03, GS06, ST02;
    std::int32_t ClaimResponses = 0;
    std::int32_t OtherResponses = 0;
    std::int32_t ClaimAcknowledgements = 0;
    std::int32_t OtherAcknowledgements = 0;

    bool HasUnits() const {
        return ClaimResponses > 0 || OtherResponses > 0 || ClaimAcknowledgements > 0 || OtherAcknowledgements > 0;
    }
};

class ListingWalker : public EnvelopeVisitor {
public:
    ListingWalker(StatusRun& run, FileSummary& summary) : run_(run), summary_(summary) {}

    void TransactionStart(int /*transaction*/) override {
        // Later transactions of the same file leave the header values as they are.
        if (summary_.HeaderTaken) return;
        const EnvelopeValues& env = run_.EnvelopeValues;
        summary_.ISA13 = env.ISA13;
        summary_.GS04 = env.GS04;
        summary_.GS05 = env.GS05;
        summary_.GS02 = env.GS02;
        summary_.GS03 = env.GS03;
        summary_.GS06 = env.GS06;
        summary_.ST02 = env.ST02;
        summary_.HeaderTaken = true;
    }

    int Units() override {
        for (;;) {
            const UnitRecognition unit = RecognizeUnit(run_, false);
            // The flag is tested apart from Result, so a unit delivered together with a result
            // that ends the loop is still counted.
            if (unit.UnitLoaded) Count(unit.ResponseLevel);
            if (unit.Result == UnitLoaded) continue;
            if (unit.Result == TransactionEnded) return TransactionEnded;
            if (unit.Result == ResumedAfterError || unit.Result == StructureFailed) {
                const bool recovered = unit.Result == ResumedAfterError;
                SetPendingMessage(run_, "Input file '" + run_.Input.Name + " is not a valid " +
                                            (recovered ? "ANSI-277 file (response load failed - recovery attempted). "
                                                       : "ANSI-277 file (response load failed). ") +
                                            "See " + kErrorReportFileName + " file for " +
                                            "additional error information.");
                return recovered ? exit_code::kRecoveryAttempted : exit_code::kInvalidInput;
            }
            // Other results, such as the reader's 20, 24 and 28, go back unchanged; the exit codes
            // for them have the same numbers.
            return unit.Result;
        }
    }

private:
    void Count(int level) {
        const bool claim = level == response_level::kSubscriberClaim || level == response_level::kDependentClaim;
        // Every kind except a status response counts as an acknowledgement, notifications and
        // unclassified ones included. Level 4 in kind 1 raises ClaimResponses; level 2 in kind 3
        // raises OtherAcknowledgements.
        if (run_.TransactionKind == transaction_kind::kStatusResponse) {
            ++(claim ? summary_.ClaimResponses : summary_.OtherResponses);
        } else {
            ++(claim ? summary_.ClaimAcknowledgements : summary_.OtherAcknowledgements);
        }
    }

    StatusRun& run_;
    FileSummary& summary_;
};

std::string UpperCase(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 0x7F can have.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The file name as the last field of its one line: in capitals, with every
// control character (a line feed or tab in the name) written as "?".
std::string ListedName(const std::string& name) {
    std::string listed = UpperCase(name);
    for (char& c : listed) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return DelimitedValue(listed);
}

std::string ListingLine(const FileSummary& s, const std::string& name) {
    std::string line;
    // The order of this list is the column order of the line, and it differs from the order of the
    // fields in FileSummary.
    for (const std::string* value : {&s.GS04, &s.GS05, &s.GS02, &s.GS03, &s.ISA13, &s.GS06, &s.ST02}) {
        line += DelimitedValue(*value) + "|";
    }
    // Each claim count is followed by the total of its group, not by the other count: 3 claim and
    // 2 other responses print as "3|5|".
    line += std::to_string(s.ClaimResponses) + "|" + std::to_string(s.ClaimResponses + s.OtherResponses) + "|" +
            std::to_string(s.ClaimAcknowledgements) + "|" +
            std::to_string(s.ClaimAcknowledgements + s.OtherAcknowledgements) + "|" +
            ListedName(name) + "\r\n";
    return line;
}

}  // namespace

int WriteDirectoryListing(StatusRun& run, const std::string& directory, const std::string& output_name, bool dir_all,
                          const std::vector<std::string>& file_names) {
    std::string folder = TrimBlanks(directory);
    // An empty folder gets no slash, since that would turn a relative name into one at the root.
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');

    // The file is emptied before any input is read, so an earlier listing is gone even if no line
    // follows. Binary mode keeps the "\r\n" of each line from being translated.
    std::ofstream output(run.Resolve(output_name), std::ios::binary | std::ios::trunc);
    if (!output.is_open()) {
        SetPendingMessage(run, "Unable to create output file '" + output_name + "'");
        return exit_code::kOutputFailed;
    }
    run.OutputOpen = true;

    int lines_written = 0;
    int rc = result::kSuccess;
    try {
        // rc is overwritten on each pass, so after the loop it belongs to the last file. A bad
        // file does not stop the loop; only a failed write does.
        for (const std::string& name : file_names) {
            const std::string path = folder + name;
            try {
                // Every entry of a directory is listed only when it is a
                // regular file: a FIFO would wait for a writer.
                if (dir_all) {
                    OpenRegularInput(run, path);
                } else {
                    OpenInput(run, path);
                }
                FileSummary summary;
                ListingWalker walker(run, summary);
                rc = WalkStatusEnvelopes(run, walker);
                // A file that fails partway gets no line, even when units were already counted, so
                // a line never shows partial counts.
                if (rc == result::kSuccess && summary.HasUnits()) {
                    WriteOutput(output, ListingLine(summary, name));
                    ++lines_written;
                }
                CloseInput(run);
            } catch (const OutputWriteError&) {
                // The input is closed before the rethrow, because the outer handler ends the whole
                // listing and does not close it.
                CloseInput(run);
                throw;
            } catch (const std::exception& failure) {
                CloseInput(run);
                // With dir_all set, a read error takes the other branch and is reported like any
                // other exception.
                if (!dir_all && dynamic_cast<const InputReadError*>(&failure) != nullptr) {
                    // The one file named: as the report says of a file it cannot read.
                    SetPendingMessage(run, "Unable to read ANSI-277 file '" + path + "'");
                    rc = exit_code::kInputNotFound;
                } else {
                    SetPendingMessage(run, "Input file '" + path + " is not a valid " +
                                               "ANSI-277 file (unexpected exception)");
                    rc = exit_code::kInvalidInput;
                }
            }
        }
        // Closing flushes what is still buffered, so a full disk may show only here. It stays
        // inside the try so that this failure takes the same path as a failed write.
        output.close();
        if (output.fail()) throw OutputWriteError();
    } catch (const OutputWriteError&) {
        // A full disk or an I/O error: the listing is incomplete.
        run.OutputOpen = false;
        SetPendingMessage(run, UnwritableOutputMessage(output_name));
        return exit_code::kOutputFailed;
    }
    run.OutputOpen = false;
    // Without dir_all and with no line written, the last file's rc is the answer: 8 for an
    // unreadable file, 0 for one that was read well but held no units. With dir_all, bad inputs do
    // not change the exit code.
    if (lines_written == 0 && !dir_all) return rc;
    return exit_code::kSuccess;
}

}  // namespace status
