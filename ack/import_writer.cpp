// SPDX-License-Identifier: Apache-2.0
#include "ack/import_writer.h"

#include <optional>
#include <string>
#include <vector>

#include "ack/ack_reader.h"
#include "ack/report_output.h"
#include "ack/run_context.h"
#include "ack/tie_back.h"
#include "status/import_writer.h"

namespace ack {

namespace {

// Turns each acknowledged transaction set into one 14-field line. SetAcknowledged cannot finish a
// line, because the group status comes only with the closing AK9: the rows wait in pending_ until
// GroupAcknowledged fills in that field and passes them to the line buffer, and FileEnd writes
// what is left there. Values of the interchange and group are kept in members for the sets that
// follow, so the callbacks must arrive in file order.
class ImportWriter : public AckVisitor {
public:
    ImportWriter(AckRun& run, std::ostream& output) : run_(run), out_(output) {}

    void InterchangeStart(const Interchange& interchange) override {
        interchange_ = interchange.ControlNumber;
        // Cleared for each interchange, or the number of one TA1 would end up in the sets of the
        // next interchange.
        sent_interchange_.clear();
    }

    void InterchangeAcknowledged(const InterchangeAcknowledgement& ta1) override {
        CheckSentInterchange(run_, ta1);
        // The first TA1 wins; later ones in the same interchange leave the number as it is.
        if (sent_interchange_.empty()) sent_interchange_ = ta1.ControlNumber;
    }

    void AcknowledgementStart(const Acknowledgement& acknowledgement) override {
        CheckSentGroup(run_, acknowledgement);
        acknowledgement_ = acknowledgement;
        pending_.clear();
    }

    void SetAcknowledged(const SetResponse& set) override {
        const SentFile::Set* sent = SentSetOf(run_, acknowledgement_, set);
        // A copy, so that the sent file's number serves this set alone and does not pass for a TA1
        // value in later sets.
        std::string sent_interchange = sent_interchange_;
        if (sent_interchange.empty() && sent != nullptr) sent_interchange = sent->InterchangeControl;
        int element_errors = 0;
        std::string first_element_code;
        std::string claim;
        for (std::size_t i = 0; i < set.Errors.size(); ++i) {
            const SegmentError& error = set.Errors[i];
            const std::optional<SentFile::Place> place =
                sent != nullptr ? std::optional(LocateSentError(run_, *sent, error)) : std::nullopt;
            if (i == 0) claim = ErrorClaim(error, place);
            element_errors += static_cast<int>(error.Elements.size());
            // Looks through all errors, so this code can belong to a later error than field 12: if
            // error 1 has no elements and error 2 starts with code 7, field 13 is 7.
            if (first_element_code.empty() && !error.Elements.empty()) first_element_code = error.Elements.front().Code;
        }
        const std::vector<std::string> fields = {
            interchange_,
            sent_interchange,
            acknowledgement_.GroupFunctionalId,
            acknowledgement_.GroupControlNumber,
            set.SetId,
            set.ControlNumber,
            set.Status,
            "",  // the group status, known at the AK9
            std::to_string(set.Errors.size()),
            std::to_string(element_errors),
            set.Codes.empty() ? "" : set.Codes.front(),
            set.Errors.empty() ? "" : set.Errors.front().Code,
            first_element_code,
            claim};
        pending_.push_back(fields);
    }

    void GroupAcknowledged(const GroupStatus& group) override {
        for (std::vector<std::string>& fields : pending_) {
            // Index 7 is the blank left in SetAcknowledged; adding or moving a field there means
            // changing it here.
            fields[7] = group.Status;
            std::string line;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i > 0) line += "|";
                line += status::DelimitedValue(fields[i]);
            }
            out_.Line(line);
        }
        pending_.clear();
    }

    // ReportOutput has no destructor that writes, so without this call the last lines would be
    // lost.
    void FileEnd() override { out_.Flush(); }

private:
    AckRun& run_;
    ReportOutput out_;
    std::string interchange_;
    std::string sent_interchange_;
    Acknowledgement acknowledgement_;
    std::vector<std::vector<std::string>> pending_;
};

}  // namespace

void WriteAckImport(AckRun& run, std::ostream& output) {
    ImportWriter writer(run, output);
    ReadAcknowledgements(run, writer);
}

}  // namespace ack
