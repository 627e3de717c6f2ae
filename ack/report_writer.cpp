// SPDX-License-Identifier: Apache-2.0
#include "ack/report_writer.h"

#include <optional>
#include <string>
#include <vector>

#include "ack/ack_reader.h"
#include "ack/report_output.h"
#include "ack/run_context.h"
#include "ack/text.h"
#include "ack/tie_back.h"
#include "status/text_forms.h"

namespace ack {

namespace {

// Width of the labels of the lines inside a block; a code is right-aligned
// in four characters after it, its meaning wrapped at kMeaningWidth.
constexpr int kLabelWidth = 12;
constexpr int kCodeWidth = 4;
constexpr int kMeaningWidth = 60;

// Writes the report while the input is being read: ReadAcknowledgements calls the methods, and
// they format their blocks straight into the line buffer. Between calls the writer keeps the
// current acknowledgement, whose group number the set and group blocks need, and the totals that
// FileEnd prints. With errors_only_ the tie-back checks and the counting still run before a block
// is skipped, so the totals are the same in both modes.
class ReportWriter : public AckVisitor {
public:
    ReportWriter(AckRun& run, std::ostream& output, bool errors_only)
        : run_(run), out_(output), errors_only_(errors_only) {}

    void InterchangeStart(const Interchange& interchange) override {
        // Two blank lines set apart the second and later interchanges; the first one starts at the
        // top of the report.
        if (interchange.Ordinal > 1) {
            out_.Line("");
            out_.Line("");
        }
        interchange_ = interchange.ControlNumber;
        out_.Line("*** Interchange (ISA/IEA) # " + interchange.ControlNumber + " ***");
        out_.Line("");
        out_.Line("Interchange Created (ISA09/10):          " + ShortDate(interchange.Date) + "  " +
                  Clock(interchange.Time));
        out_.Line("Sender ID (ISA06):                       " + interchange.SenderId);
        out_.Line("Receiver ID (ISA08):                     " + interchange.ReceiverId);
    }

    void InterchangeAcknowledged(const InterchangeAcknowledgement& ta1) override {
        CheckSentInterchange(run_, ta1);
        ++interchange_acknowledgements_;
        // Note 000 means no error and is treated like an empty note. Status A with another note is
        // still written, and so is every status other than A.
        if (errors_only_ && ta1.Status == "A" && (ta1.Note.empty() || ta1.Note == "000")) return;
        out_.Line("");
        out_.Line("--- Interchange Acknowledgement (TA1): " + StatusWord(ta1.Status) + " ---");
        out_.Line("  " + Label("Sent #:") + ta1.ControlNumber + "  Date: " + ShortDate(ta1.Date) + "  " +
                  Clock(ta1.Time));
        if (run_.Sent) out_.Line("  " + Label("Sent File:") + run_.Sent->Name());
        Coded("  ", "Status:", ta1.Status, CodeList::InterchangeStatus);
        if (!ta1.Note.empty()) Coded("  ", "Note:", ta1.Note, CodeList::InterchangeNote);
    }

    // Does not look at errors_only_: these lines are written even if every set of the group is
    // left out.
    void GroupStart(const FunctionalGroup& group) override {
        out_.Line("");
        out_.Line("Acknowledgement Created (GS04/05):       " + LongDate(group.Date) + "  " + Clock(group.Time));
        out_.Line("Sender Code (GS02):                      " + group.Sender);
        out_.Line("Receiver Code (GS03):                    " + group.Receiver);
    }

    void AcknowledgementStart(const Acknowledgement& acknowledgement) override {
        CheckSentGroup(run_, acknowledgement);
        // Copied because SetAcknowledged needs it to find the sent set and GroupAcknowledged to
        // name the group.
        acknowledgement_ = acknowledgement;
        out_.Line("");
        out_.Line("*** " + AcknowledgementName(acknowledgement.SetId) + " # " + acknowledgement.ControlNumber + " ***");
        out_.Line("");
        out_.Line("Acknowledged Group:  " + acknowledgement.GroupFunctionalId + " # " +
                  acknowledgement.GroupControlNumber +
                  (acknowledgement.GroupVersion.empty() ? "" : "  Version: " + acknowledgement.GroupVersion));
        if (run_.Sent) {
            // The sent interchange is looked up through the group number, as a 999 or 997 names
            // the group it answers and not the interchange around it.
            out_.Line("Sent File:           " + run_.Sent->Name() + "  Interchange # " +
                      run_.Sent->InterchangeOfGroup(acknowledgement.GroupControlNumber));
        }
    }

    void SetAcknowledged(const SetResponse& set) override {
        const SentFile::Set* sent = SentSetOf(run_, acknowledgement_, set);
        ++sets_;
        // Only A and E have counters of their own; any other status, an empty one too, counts as
        // rejected, so the three counters add up to sets_.
        if (set.Status == "A") {
            ++accepted_;
        } else if (set.Status == "E") {
            ++accepted_with_errors_;
        } else {
            ++rejected_;
        }
        // The tie-back is checked whether the block is written or not.
        std::vector<std::optional<SentFile::Place>> places;
        // Filled one to one with set.Errors, empty entries included, because the write loop below
        // uses the same index for both.
        for (const SegmentError& error : set.Errors) {
            places.push_back(sent != nullptr ? std::optional(LocateSentError(run_, *sent, error)) : std::nullopt);
        }
        // A set with status A that still lists errors is written.
        if (errors_only_ && set.Status == "A" && set.Errors.empty()) return;

        out_.Line("");
        out_.Line("--- Transaction Set " + set.SetId + " # " + set.ControlNumber + ": " + StatusWord(set.Status) +
                  " ---");
        if (!set.Convention.empty()) out_.Line("  " + Label("Version:") + set.Convention);
        Coded("  ", "Status:", set.Status, CodeList::Status);
        for (const std::string& code : set.Codes) Coded("  ", "Set Error:", code, CodeList::SetError);

        for (std::size_t i = 0; i < set.Errors.size(); ++i) {
            WriteError(static_cast<int>(i + 1), set.Errors[i], places[i]);
        }
    }

    // Written in errors-only mode too, so a group whose sets were all left out still shows its
    // status and counts.
    void GroupAcknowledged(const GroupStatus& group) override {
        out_.Line("");
        out_.Line("--- Functional Group # " + acknowledgement_.GroupControlNumber + ": " + StatusWord(group.Status) +
                  " ---");
        Coded("  ", "Status:", group.Status, CodeList::Status);
        out_.Line("  Transaction Sets Included: " + group.Included + "  Received: " + group.Received +
                  "  Accepted: " + group.Accepted);
        for (const std::string& code : group.Codes) Coded("  ", "Group Error:", code, CodeList::GroupError);
    }

    void FileEnd() override {
        out_.Line("");
        out_.Line("");
        out_.Line("Interchange Acknowledgements (TA1) In This File:  " + std::to_string(interchange_acknowledgements_));
        out_.Line("Transaction Sets Acknowledged In This File:  " + std::to_string(sets_));
        out_.Line("  Accepted:              " + std::to_string(accepted_));
        out_.Line("  Accepted With Errors:  " + std::to_string(accepted_with_errors_));
        out_.Line("  Rejected:              " + std::to_string(rejected_));
        // Has to come last: the totals are still in the buffer, and nothing writes them later.
        out_.Flush();
    }

private:
    static std::string Label(const std::string& label) { return status::PadRight(label, kLabelWidth); }

    // indent + label + code + " - " + meaning, the meaning wrapped under itself.
    void Coded(const std::string& indent, const std::string& label, const std::string& code, CodeList list) {
        // Only the meaning is wrapped. With a two-blank indent a full line is 2 + 12 + 4 + 3 + 60
        // = 81 characters long.
        const std::vector<std::string> lines = status::WrapText(run_.Codes.Describe(list, code), kMeaningWidth);
        // front() needs at least one line from WrapText, whatever text Describe gives for the
        // code.
        out_.Line(indent + Label(label) + status::PadLeft(code, kCodeWidth) + " - " + lines.front());
        // The 3 is the length of " - ". With a two-blank indent the meaning starts after 21
        // characters, so further lines begin with 21 blanks; a change to the layout of the first
        // line must be made here too.
        const std::string continuation(indent.size() + kLabelWidth + kCodeWidth + 3, ' ');
        for (std::size_t i = 1; i < lines.size(); ++i) out_.Line(continuation + lines[i]);
    }

    // One line per context, with the parts that are filled in. Loop, element and reference appear
    // only along with a segment id: segment HL, position 5 and loop 2000B give "(HL at position 5
    // in loop 2000B)".
    void Contexts(const std::vector<ErrorContext>& contexts) {
        for (const ErrorContext& context : contexts) {
            std::string line = "    " + Label("Context:") + context.Name;
            if (!context.Value.empty()) line += " " + context.Value;
            if (!context.SegmentId.empty()) {
                line += " (" + context.SegmentId + " at position " + context.SegmentPosition;
                if (!context.Loop.empty()) line += " in loop " + context.Loop;
                if (!context.ElementPosition.empty()) line += ", element " + context.ElementPosition;
                if (!context.Reference.empty()) line += ", reference " + context.Reference;
                line += ")";
            }
            out_.Line(line);
        }
    }

    // Writes one numbered error, from the claims down to the segment and its elements. Without a
    // place, as when SentSetOf gave no set, the claim list, the sent segment and the sent values
    // drop out, and a claim in the heading can only come from the error itself.
    void WriteError(int number, const SegmentError& error, const std::optional<SentFile::Place>& place) {
        const std::string claim = ErrorClaim(error, place);
        out_.Line("");
        out_.Line("  Error #" + std::to_string(number) + (claim.empty() ? "" : " in Claim " + claim) + ":");
        if (place) {
            const auto& claims = place->Claims;
            // The list can be long, since an error in the header of a set concerns every claim of
            // the set; naming stops at kMaxClaimsNamed.
            for (std::size_t c = 0; c < claims.size() && c < static_cast<std::size_t>(kMaxClaimsNamed); ++c) {
                out_.Line("    " + Label("Claim:") + claims[c].PatientControlNumber +
                          (claims[c].Patient.empty() ? "" : "  Patient: " + claims[c].Patient));
            }
            // Blanks instead of a label align this line with the claims above. The test also keeps
            // the unsigned subtraction from going below zero.
            if (claims.size() > static_cast<std::size_t>(kMaxClaimsNamed)) {
                out_.Line("    " + std::string(kLabelWidth, ' ') + "... and " +
                          std::to_string(claims.size() - kMaxClaimsNamed) + " more claims");
            }
        }
        out_.Line("    " + Label("Segment:") + error.SegmentId + " at position " + std::to_string(error.Position) +
                  (error.Loop.empty() ? "" : " in loop " + error.Loop));
        if (place) out_.Line("    " + Label("As Sent:") + std::string(place->Segment));
        if (!error.Code.empty()) Coded("    ", "Problem:", error.Code, CodeList::SegmentError);
        Contexts(error.Contexts);
        for (const ElementError& element : error.Elements) {
            out_.Line("    " + Label("Element:") + ElementName(error.SegmentId, element) +
                      (element.Reference.empty() ? "" : " (data element " + element.Reference + ")"));
            if (place) {
                // run_.Sent is used without a test because a place exists only for a set of the
                // sent file. An element missing from the sent segment reads as empty as well, so
                // "(empty)" covers both cases.
                const std::string value = run_.Sent->ElementOf(place->Segment, element.Position, element.Component);
                out_.Line("    " + Label("Sent Value:") + (value.empty() ? "(empty)" : value));
            }
            if (!element.Code.empty()) Coded("    ", "Problem:", element.Code, CodeList::ElementError);
            if (!element.BadValue.empty()) out_.Line("    " + Label("Bad Value:") + element.BadValue);
            Contexts(element.Contexts);
        }
    }

    AckRun& run_;
    ReportOutput out_;
    bool errors_only_;
    std::string interchange_;
    Acknowledgement acknowledgement_;
    long interchange_acknowledgements_ = 0;
    long sets_ = 0;
    long accepted_ = 0;
    long accepted_with_errors_ = 0;
    long rejected_ = 0;
};

}  // namespace

// If reading throws, lines still in the buffer are dropped, while blocks already passed on stay in
// the output.
void WriteAckReport(AckRun& run, std::ostream& output, bool errors_only) {
    ReportWriter writer(run, output, errors_only);
    ReadAcknowledgements(run, writer);
}

}  // namespace ack
