// SPDX-License-Identifier: Apache-2.0
#include "ack/directory_listing.h"

#include <cctype>
#include <exception>
#include <fstream>

#include "ack/ack_reader.h"
#include "ack/failure.h"
#include "ack/report_output.h"
#include "ack/run_context.h"
#include "status/import_writer.h"
#include "status/output_file.h"
#include "status/x12_reader.h"

namespace ack {

namespace {

// What one listing line is made of. The header values come from the first interchange, while the
// counts run over the whole file.
struct FileSummary {
    bool HeaderTaken = false;
    std::string Date, Time, Sender, Receiver, Control;
    long InterchangeAcknowledgements = 0;
    long Sets = 0, Accepted = 0, AcceptedWithErrors = 0, Rejected = 0;
};

// Fills the summary during ReadAcknowledgements. It holds only a reference, so the summary must
// outlive the walker.
class ListingWalker : public AckVisitor {
public:
    explicit ListingWalker(FileSummary& summary) : summary_(summary) {}

    void InterchangeStart(const Interchange& interchange) override {
        if (summary_.HeaderTaken) return;
        summary_.HeaderTaken = true;
        // ISA09 has a two-digit year: "240131" becomes "20240131". A value of another length is
        // kept as it is.
        summary_.Date = interchange.Date.size() == 6 ? "20" + interchange.Date : interchange.Date;
        summary_.Time = interchange.Time;
        summary_.Sender = interchange.SenderId;
        summary_.Receiver = interchange.ReceiverId;
        summary_.Control = interchange.ControlNumber;
    }
    void InterchangeAcknowledged(const InterchangeAcknowledgement&) override { ++summary_.InterchangeAcknowledgements; }
    void SetAcknowledged(const SetResponse& set) override {
        ++summary_.Sets;
        if (set.Status == "A") {
            ++summary_.Accepted;
        } else if (set.Status == "E") {
            ++summary_.AcceptedWithErrors;
        } else {
            // The reader has already refused "P" and codes outside the list. The three counts add
            // up to Sets.
            ++summary_.Rejected;
        }
    }

private:
    FileSummary& summary_;
};

std::string ListingLine(const FileSummary& s, std::string name) {
    // Changes only the copy printed in the line, not the path that is opened. The cast is needed
    // because toupper is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string line;
    // The order here and in the counts below is the column order. Each value is followed by "|",
    // and the file name closes the line without one.
    for (const std::string* value : {&s.Date, &s.Time, &s.Sender, &s.Receiver, &s.Control}) {
        line += status::DelimitedValue(*value) + "|";
    }
    for (long count : {s.InterchangeAcknowledgements, s.Sets, s.Accepted, s.AcceptedWithErrors, s.Rejected}) {
        line += std::to_string(count) + "|";
    }
    return line + status::DelimitedValue(name);
}

}  // namespace

int WriteAckListing(AckRun& run, const std::string& directory, const std::string& output_name, bool dir_all,
                    const std::vector<std::string>& file_names) {
    std::string folder = directory;
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');

    std::ofstream file(run.Resolve(output_name), std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        run.PendingMessage = "Unable to create output file '" + output_name + "'";
        return exit_code::kOutputFailed;
    }
    int lines_written = 0;
    int rc = exit_code::kSuccess;
    try {
        ReportOutput out(file);
        for (const std::string& name : file_names) {
            const std::string path = folder + name;
            try {
                status::OpenInput(run.Reader, path);
                // A new summary for each file. The line is written only after the whole file was
                // read, so a file that fails halfway leaves no partial counts in the listing.
                FileSummary summary;
                ListingWalker walker(summary);
                ReadAcknowledgements(run, walker);
                status::CloseInput(run.Reader);
                out.Line(ListingLine(summary, name));
                ++lines_written;
                rc = exit_code::kSuccess;
            } catch (const status::OutputWriteError&) {
                // Goes on to the outer handler: a failing output ends the listing, while the
                // handlers below give up just one file and continue with the next.
                throw;
            } catch (const AckFailure& failure) {
                status::CloseInput(run.Reader);
                run.PendingMessage = failure.what();
                rc = failure.code();
            } catch (const std::exception&) {
                // A subdirectory, a file that cannot be read.
                status::CloseInput(run.Reader);
                run.PendingMessage = "Unable to read acknowledgement file '" + path + "'";
                rc = exit_code::kInputNotFound;
            }
        }
        out.Flush();
        file.close();
        // Buffered data may fail to reach the disk only at the close, so the state is tested after
        // it.
        if (file.fail()) throw status::OutputWriteError();
    } catch (const status::OutputWriteError&) {
        run.PendingMessage = status::UnwritableOutputMessage(output_name);
        return exit_code::kOutputFailed;
    }
    // With /DIR_ALL, or once a line was written, files left out do not change the result. A single
    // invalid file under /DIR_ONE returns 12, the code of its failure.
    if (lines_written == 0 && !dir_all) return rc;
    return exit_code::kSuccess;
}

}  // namespace ack
