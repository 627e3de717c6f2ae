// SPDX-License-Identifier: Apache-2.0
#include "status/report_writer.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "status/code_lookup.h"
#include "status/constants.h"
#include "status/error_report.h"
#include "status/loop_recognition.h"
#include "status/loop_records.h"
#include "status/output_file.h"
#include "status/run_context.h"
#include "status/text_forms.h"
#include "status/x12_reader.h"

namespace status {

namespace {

// Writes the readable report while the envelope walk calls into it. Envelope starts and ends write
// headings and totals directly. Units recognises one unit at a time into the run's record store,
// turns it into Blocks and holds them in a queue until the unit's service lines are read, because
// a rejection may show up as late as the last line and decides whether the queue is written or
// dropped. Counts climb from the unit counter through group and interchange to the file total, and
// a counter is reset once passed up.
constexpr std::string_view kCrLf = "\r\n";

// Wrap widths of descriptions: status triplets (less two on service lines)
// and the coded lines of a service line.
constexpr int kTripletWrapWidth = 61;
constexpr int kStatusDescWrapWidth = 61;
constexpr int kCodedLineWrapWidth = 60;

// A space is the one character taken as blank here; a tab counts as text, and an empty text gives
// false.
bool HasNonBlank(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c != ' '; });
}

// The lines of one block (a status unit or a service line), each ending with
// CR LF.
class Block {
public:
    void Line(std::string_view text) {
        std::string entry(text);
        entry += kCrLf;
        entries_.push_back(std::move(entry));
    }
    void Empty() { Line(""); }
    // A line written only when it holds more than blanks.
    void LineIfNotBlank(std::string_view text) {
        if (HasNonBlank(text)) Line(text);
    }
    // A description wrapped at `width`: the first line after `head`, the
    // others under it after `indent`.
    void Wrapped(std::string_view head, std::string_view text, int width, std::string_view indent) {
        // front() relies on WrapText giving at least one line, for an empty description too. The
        // width covers the description alone, so head and indent come on top of it.
        const auto lines = WrapText(text, width);
        Line(std::string(head) + lines.front());
        for (std::size_t i = 1; i < lines.size(); ++i) Line(std::string(indent) + lines[i]);
    }
    // Hands out the list itself: UnitBlock adds raw text without the line end that Line appends,
    // and Queue moves the entries out.
    std::vector<std::string>& entries() { return entries_; }

private:
    std::vector<std::string> entries_;
};

// Keeps references to the run, its record store and the output, so these must outlive the writer.
// The totals come out right when the end calls arrive from the inside out: transaction, group,
// interchange, file.
class ReportWriter : public EnvelopeVisitor {
public:
    ReportWriter(StatusRun& run, std::ostream& output, bool errors_only)
        : run_(run), store_(run.LoopDataStore), output_(output), errors_only_(errors_only) {}

    void InterchangeStart(int interchange) override {
        if (interchange > 1) {
            Write("\r\n\r\n*** START NEW INTERCHANGE ENVELOPE (ISA/IEA) # " + run_.EnvelopeValues.ISA13 +
                  " ***\r\n\r\n");
        }
    }

    void GroupStart(int group) override {
        const EnvelopeValues& env = run_.EnvelopeValues;
        if (group > 1) Write("\r\n\r\n*** START NEW FUNCTIONAL GROUP (GS/GE) # " + env.GS06 + " ***\r\n\r\n");
        // GS04 "20240315" and GS05 "1430" give "03/15/2024  14:30": month from offset 4, day from
        // offset 6, year from offset 0.
        std::string header = KindLabel(run_.TransactionKind) + " Created (GS04/05):       " + Part(env.GS04, 4, 2) +
                             "/" + Part(env.GS04, 6, 2) + "/" + Part(env.GS04, 0, 4) + "  " + Part(env.GS05, 0, 2) +
                             ":" + Part(env.GS05, 2, 2) + "\r\n";
        header += "Sender Code (GS02):                      " + env.GS02 + "\r\n";
        header += "Receiver Code (GS03):                    " + env.GS03 + "\r\n";
        header += "\r\n";
        Write(header);
    }

    void TransactionStart(int transaction) override {
        if (transaction > 1) {
            Write("\r\n\r\n*** START NEW TRANSACTION SET (ST/ST) # " + run_.EnvelopeValues.ST02 + " ***\r\n\r\n");
        }
    }

    int Units() override;

    void TransactionEnd() override {
        // A reference into the run's counters, so setting it to 0 below restarts the count for the
        // next transaction. The total has to be written and added to the group before that.
        std::int32_t& units = run_.UnitCounters.Units;
        WriteTotal("Transaction Set", units, "*** END TRANSACTION SET (ST/SE) # " + run_.EnvelopeValues.ST02 + " ***");
        group_total_ += units;
        units = 0;
    }

    // Two transactions of 3 and 2 units have left 5 in group_total_; the 5 is written, added to
    // the interchange and cleared for the next group.
    void GroupEnd() override {
        WriteTotal("Functional Group", group_total_,
                   "*** END FUNCTIONAL GROUP (GS/GE) # " + run_.EnvelopeValues.GS06 + " ***");
        interchange_total_ += group_total_;
        group_total_ = 0;
    }

    void InterchangeEnd() override {
        WriteTotal("Interchange Envelope", interchange_total_,
                   "*** END INTERCHANGE ENVELOPE (ISA/IEA) # " + run_.EnvelopeValues.ISA13 + " ***");
        file_total_ += interchange_total_;
        interchange_total_ = 0;
    }

    void FileEnd() override {
        std::string text = "\r\n\r\n";
        if (const char* noun = TotalNoun(); noun != nullptr) {
            text += std::string("Total ") + noun + " In This Physical File:  " + std::to_string(file_total_) + "\r\n";
        }
        Write(text);
    }

private:
    // Characters of an envelope value by 0-based offset; missing ones are empty.
    static std::string Part(const std::string& text, std::size_t offset, std::size_t count) {
        // substr shortens a count that runs past the end but throws for an offset beyond it. The
        // test avoids that: "2024" at offset 6 gives an empty text.
        return offset < text.size() ? text.substr(offset, count) : std::string();
    }

    // Throws OutputWriteError when the output cannot take the text.
    void Write(std::string_view text) { WriteOutput(output_, text); }

    // A null result tells the callers to leave out the total line for other transaction kinds.
    const char* TotalNoun() const {
        switch (run_.TransactionKind) {
            case transaction_kind::kStatusResponse: return "Responses";
            case transaction_kind::kAcknowledgement: return "Acknowledgements";
            default: return nullptr;
        }
    }

    // The end line is written for every transaction kind; the total line depends on TotalNoun.
    void WriteTotal(const char* envelope, std::int32_t total, const std::string& end_line) {
        std::string text = "\r\n\r\n";
        if (const char* noun = TotalNoun(); noun != nullptr) {
            text += std::string("Total ") + noun + " In This " + envelope + ":  " + std::to_string(total) + "\r\n\r\n";
        }
        text += end_line + "\r\n";
        Write(text);
    }

    std::string Kind() const { return KindLabel(run_.TransactionKind); }
    std::string Lookup(std::string_view loop, std::string_view reference) const {
        return LookupField(run_, loop, reference);
    }
    std::string Money(std::string_view label, std::string_view raw) const {
        return FormatMoney(label, raw, run_.MoneyFormat);
    }
    // Without code tables an empty code stays without description, while any other code gets the
    // fixed "not available" text.
    std::string DescribeStatus(char type, std::string_view code) const {
        if (!run_.CodeTables) return code.empty() ? std::string() : std::string(kCodeDescriptionNotAvailable);
        return run_.CodeTables->DescribeStatusCode(type, code);
    }
    // Unlike DescribeStatus, missing tables give an empty description here, so a coded line then
    // ends after its dash.
    std::string Describe(int type, std::string_view code) const {
        if (!run_.CodeTables) return {};
        return run_.CodeTables->DescribeCode(type, code);
    }

    std::string NameText(std::string_view loop) const;
    void UnitBlock(Block& block, int level);
    void ContactLines(Block& block);
    void ServiceLineBlock(Block& block, int line_number);
    void CodedLine(Block& block, std::string_view label, std::string_view code, std::string_view description);
    void StatusLines(Block& block, std::string_view label);
    void StatusTriplet(Block& block, std::string_view label, int number, const TAnsiRecord& record,
                       const std::string& base);
    // Moves the texts out, so the block must not be used afterwards; Units lets it go out of scope
    // right after the call.
    void Queue(Block& block) {
        for (auto& entry : block.entries()) queue_.push_back(std::move(entry));
    }

    StatusRun& run_;
    LoopDataStore& store_;
    std::ostream& output_;
    // Has an effect on acknowledgement claims alone; see the test at the end of the loop in Units.
    bool errors_only_;
    std::vector<std::string> queue_;  // ReportQueue: the blocks of the current unit
    // Units of the transactions already closed in the current group; TransactionEnd adds to it and
    // GroupEnd empties it.
    std::int32_t group_total_ = 0;
    std::int32_t interchange_total_ = 0;
    std::int32_t file_total_ = 0;
    // Number of status triplets with action code "U" in the current unit. StatusTriplet raises it,
    // and Units resets it before the next unit is recognised.
    int rejected_ = 0;
};

// Reads units until the transaction ends or the structure fails. The result codes are compared by
// size: below TransactionEnded the loop goes on, up to that value the transaction has ended in
// order, and anything above it is an error that adds the closing notice to the report.
int ReportWriter::Units() {
    int rc = UnitLoaded;
    while (rc < TransactionEnded) {
        rejected_ = 0;
        const UnitRecognition unit = RecognizeUnit(run_, true);
        rc = unit.Result;
        if (rc != UnitLoaded) break;
        // The result code and this flag are separate: without the flag no unit block is built, yet
        // service lines that follow are still read.
        if (unit.UnitLoaded) {
            Block block;
            UnitBlock(block, unit.ResponseLevel);
            Queue(block);
        }
        int line_number = 0;
        bool line_follows = unit.ServiceLinesFollow;
        while (line_follows) {
            const ServiceLineRecognition line = RecognizeServiceLine(run_);
            rc = line.Result;
            // Leaves the inner loop alone. The blocks gathered so far still pass through the
            // write-or-drop step below before the outer loop tests rc.
            if (rc != UnitLoaded) break;
            // Counted before LineLoaded is tested, so a line that gives no block still uses up its
            // number and the printed numbers match the order of the lines met.
            ++line_number;
            if (line.LineLoaded) {
                Block block;
                ServiceLineBlock(block, line_number);
                Queue(block);
            }
            line_follows = line.AnotherFollows;
        }
        // Taken from the run after the service lines have been read. The line level counts as a
        // claim too, since its blocks belong to the claim in the queue.
        const bool claim_level = run_.ResponseLevel == response_level::kSubscriberClaim ||
                                 run_.ResponseLevel == response_level::kSubscriberLine;
        // A claim is dropped when neither its own block nor a service line block raised rejected_.
        // Transmission, receiver and provider units fail the claim_level test and are written in
        // either mode.
        if (errors_only_ && run_.TransactionKind == transaction_kind::kAcknowledgement && claim_level &&
            rejected_ == 0) {
            queue_.clear();
            // Takes back the claim's number, so the printed claims are numbered without a gap:
            // when claim 4 is dropped, the next one can be # 4 again. UnitCounters.Units is not
            // lowered with it, and that is the count the totals are made from.
            --run_.UnitCounters.Numbering[response_level::kSubscriberClaim];
        } else {
            for (const auto& entry : queue_) Write(entry);
            queue_.clear();
        }
    }
    if (rc <= TransactionEnded) return TransactionEnded;

    int result = rc;
    // These two codes are turned into exit codes, with a message left pending in the run. Any
    // other code above TransactionEnded is returned unchanged, but the notice below is written for
    // it as well.
    if (rc == ResumedAfterError || rc == StructureFailed) {
        const bool recovered = rc == ResumedAfterError;
        SetPendingMessage(run_, "Input file '" + run_.Input.Name + " is not a valid " +
                                    (recovered ? "ANSI-277 file (response load failed - recovery attempted). "
                                               : "ANSI-277 file (response load failed). ") +
                                    "See " + kErrorReportFileName + " file for " + "additional error information.");
        result = recovered ? exit_code::kRecoveryAttempted : exit_code::kInvalidInput;
    }
    Write(std::string("\r\n\r\n  CRITICAL FILE STRUCTURE ERROR - PROCESSING ENDING PREMATURELY\r\n") +
          "  See Error Report File " + kErrorReportFileName + " For More Information\r\n");
    return result;
}

// NM102 "1" stands for a person, whose name is put together from last, first and middle name. Any
// other value, an empty one included, takes NM103 alone, as for an organisation.
std::string ReportWriter::NameText(std::string_view loop) const {
    std::string name = Lookup(loop, "NM102") != "1"
                           ? Lookup(loop, "NM103")
                           : FormatPersonName(Lookup(loop, "NM103"), Lookup(loop, "NM104"), Lookup(loop, "NM105"));
    // A name of 29 characters gets six blanks and takes 35 columns; one of 30 is padded to 36.
    // What follows a short name therefore starts at a column that varies with its length.
    if (name.size() < 30) return name + "      ";
    return PadRight(name, 36);
}

// Goes through the three pairs of qualifier and number in the PER segment (03/04, 05/06, 07/08).
// They are read up front because a phone number has to look ahead at the next pair.
void ReportWriter::ContactLines(Block& block) {
    const std::array<std::string, 3> qualifiers = {Lookup("2100A", "PER03"), Lookup("2100A", "PER05"),
                                                   Lookup("2100A", "PER07")};
    const std::array<std::string, 3> numbers = {Lookup("2100A", "PER04"), Lookup("2100A", "PER06"),
                                                Lookup("2100A", "PER08")};
    for (std::size_t k = 0; k < qualifiers.size(); ++k) {
        const std::string& qualifier = qualifiers[k];
        const std::string& number = numbers[k];
        // An extension (EX) in the second or third pair gets no line of its own; it shows up
        // behind a TE directly before it. In the first pair nothing precedes it, so it falls
        // through to the general line with Type = EX.
        if (qualifier.empty() || (k > 0 && qualifier == "EX")) continue;
        if (qualifier == "TE") {
            std::string line = "  Contact Phone Number: " + FormatPhone(number);
            // The index test keeps the look-ahead inside the array for the third pair. TE followed
            // by EX with 42 gives one phone line ending in "  x 42".
            if (k + 1 < qualifiers.size() && qualifiers[k + 1] == "EX" && !numbers[k + 1].empty()) {
                line += "  x " + numbers[k + 1];
            }
            block.Line(line);
        } else if (qualifier == "FX") {
            block.Line("  Contact Fax Number: " + FormatPhone(number));
        } else if (qualifier == "EM") {
            block.Line("  Contact E-Mail Address: " + number);
        } else if (qualifier == "ED") {
            block.Line("  Contact EDI Access Number: " + number);
        } else {
            block.Line("  Contact Number: " + number + " (Type = " + qualifier + ")");
        }
    }
}

// Builds the text of one unit from the outside in. The comparisons rely on the level constants
// rising from transmission through receiver and provider to claim: a claim repeats the names of
// receiver and provider, while their trace numbers, totals and statuses are written just for a
// unit of exactly that level.
void ReportWriter::UnitBlock(Block& block, int level) {
    const int kind = run_.TransactionKind;
    const std::string kind_label = Kind();

    // Added directly, as Line would put a third line end behind it. TransactionEnd resets Units,
    // so the first unit of a transaction goes without this gap.
    if (run_.UnitCounters.Units > 1) block.entries().push_back("\r\n\r\n");

    const char* level_word = level == response_level::kTransmission ? "Transmission "
                             : level == response_level::kReceiver   ? "Information Receiver "
                             : level == response_level::kProvider   ? "Provider of Service "
                                                                    : "Claim ";
    // Levels beyond the claim share the claim's counter, the same one that Units lowered for a
    // dropped claim.
    const auto counter = static_cast<std::size_t>(std::min(level, response_level::kSubscriberClaim));
    block.Line("*** " + std::string(level_word) + kind_label + " # " +
               std::to_string(run_.UnitCounters.Numbering[counter]) + " ***");
    block.Empty();

    // Information source.
    if (kind == transaction_kind::kStatusResponse) {
        block.Line("Payer ID: " + PadRight(Lookup("2100A", "NM109"), 10) + " Payer Name: " + Lookup("2100A", "NM103"));
    } else if (kind == transaction_kind::kAcknowledgement) {
        block.Line("Information Source ID: " + PadRight(Lookup("2100A", "NM109"), 10) +
                   " Name: " + Lookup("2100A", "NM103"));
    }
    if (const std::string contact = Lookup("2100A", "PER02"); !contact.empty()) {
        if (kind == transaction_kind::kStatusResponse) {
            block.Line("Payer Contact: " + contact);
        } else if (kind == transaction_kind::kAcknowledgement) {
            block.Line("Information Source Contact: " + contact);
        }
    }
    ContactLines(block);
    block.Empty();

    // Transmission.
    if (level == response_level::kTransmission) {
        // Both dates hang on the trace number: without TRN02 neither is written, even when the DTP
        // records are filled.
        if (const std::string trace = Lookup("2200A", "TRN02"); !trace.empty()) {
            block.Line("Transmission Receipt Control #: " + trace);
            if (const std::string date = Lookup("2200A", "DTP03*050"); !date.empty()) {
                block.Line("  Receipt Date: " + FormatDate(date));
            }
            if (const std::string date = Lookup("2200A", "DTP03*009"); !date.empty()) {
                block.Line("  Process Date: " + FormatDate(date));
            }
        }
    }

    // Information receiver.
    if (level >= response_level::kReceiver) {
        block.Line("Receiver Name: " + NameText("2100B") + "  ID: " + Lookup("2100B", "NM109"));
        block.Empty();
        if (level == response_level::kReceiver) {
            // Here too the trace number opens the whole part: quantities, amounts and statuses of
            // the receiver are left out when TRN02 is empty.
            if (const std::string trace = Lookup("2200B", "TRN02"); !trace.empty()) {
                block.Line("Receiver Info:");
                block.Line("  Receiver Trace #: " + trace);
                if (const std::string v = Lookup("2200B", "QTY02*90"); !v.empty()) {
                    block.Line("  Total Accepted Quantity: " + v);
                }
                if (const std::string v = Lookup("2200B", "QTY02*AA"); !v.empty()) {
                    block.Line("  Total Rejected Quantity: " + v);
                }
                if (const std::string v = Lookup("2200B", "AMT02*YU"); !v.empty()) {
                    block.Line(Money("  Total Accepted Amount: ", v));
                }
                if (const std::string v = Lookup("2200B", "AMT02*YY"); !v.empty()) {
                    block.Line(Money("  Total Rejected Amount: ", v));
                }
                StatusLines(block, "2200B");
            }
        }
    }

    // Provider of service.
    if (level >= response_level::kProvider) {
        const std::string head = "Provider Name: " + NameText("2100C");
        const char* id_label = Lookup("2100C", "NM108") == "XX" ? " NPI: " : "  ID: ";
        block.Line(head + id_label + Lookup("2100C", "NM109"));
        // Both labels above are six characters wide, so a second ID, set in by the length of head,
        // lands in the same column as the first.
        if (const std::string second_id = Lookup("2100C_2", "NM109"); !second_id.empty()) {
            block.Line(std::string(head.size(), ' ') + "  ID: " + second_id);
        }
        block.Empty();
        if (level == response_level::kProvider) {
            if (const std::string trace = Lookup("2200C", "TRN02"); !trace.empty()) {
                block.Line("Provider Info: ");
                block.Line("  Provider Trace #: " + trace);
                // The table order is the print order, and the text after "*" picks the record by
                // its qualifier. The \x92 escape puts one raw byte into the report; it ends before
                // the "s" because that is no hex digit, so a label with a letter from a to f in
                // that place would have to be split.
                static constexpr std::array<std::pair<const char*, const char*>, 8> kValues = {{
                    {"REF02*0B", "  State License Number: "},
                    {"REF02*1G", "  Provider UPIN Number: "},
                    {"REF02*G2", "  Provider Commercial Number: "},
                    {"REF02*LU", "  Location Number: "},
                    {"REF02*SY", "  Social Security Number: "},
                    {"REF02*TJ", "  Federal Taxpayer\x92s ID Number: "},
                    {"QTY02*QA", "  Total Accepted Quantity: "},
                    {"QTY02*QC", "  Total Rejected Quantity: "},
                }};
                for (const auto& [reference, label] : kValues) {
                    if (const std::string v = Lookup("2200C", reference); !v.empty()) block.Line(label + v);
                }
                // Amounts stay out of the table because they go through Money instead of being
                // appended as they are.
                if (const std::string v = Lookup("2200C", "AMT02*YU"); !v.empty()) {
                    block.Line(Money("  Total Accepted Amount: ", v));
                }
                if (const std::string v = Lookup("2200C", "AMT02*YY"); !v.empty()) {
                    block.Line(Money("  Total Rejected Amount: ", v));
                }
                StatusLines(block, "2200C");
            }
        }
    }

    // Claim.
    if (level >= response_level::kSubscriberClaim) {
        if (kind == transaction_kind::kAcknowledgement) {
            block.Line("Patient:");
        } else if (run_.PatientIsSubscriber) {
            block.Line("Subscriber/Patient:");
        } else {
            block.Line("Subscriber:");
        }
        // Takes two loop labels because the name is kept under 2100D or 2100E and the birth date
        // and sex under 2000D or 2000E. The name line is written even when sex and birth date are
        // missing.
        auto person_line = [&](std::string_view name_loop, std::string_view dmg_loop) {
            std::string line = "  Name: " + NameText(name_loop);
            if (const std::string sex = Lookup(dmg_loop, "DMG03"); !sex.empty()) line += "  Sex: " + sex;
            if (const std::string birth = Lookup(dmg_loop, "DMG02"); !birth.empty()) {
                line += "  DOB: " + FormatDate(birth);
            }
            block.Line(line);
        };
        person_line("2100D", "2000D");
        if (const std::string id = Lookup("2100D", "NM109"); !id.empty()) block.Line("  Subscriber #: " + id);
        block.Empty();
        // A patient who is not the subscriber gets a part of their own from the dependent's loops.
        // The claim below is read from 2200D in both cases, since those records also take a
        // dependent's claim.
        if (!run_.PatientIsSubscriber) {
            block.Line("Patient:");
            person_line("2100E", "2000E");
            if (const std::string id = Lookup("2100E", "NM109"); !id.empty()) block.Line("  Member ID: " + id);
            block.Empty();
        }
        block.Line("Claim:");
        // Written even with an empty trace number, unlike at receiver and provider level, and the
        // rest of the claim does not depend on it.
        block.Line("  Trace #: " + Lookup("2200D", "TRN02"));
        static constexpr std::array<std::pair<const char*, const char*>, 7> kReferences = {{
            {"REF02*1K", "  ICN/DCN: "},
            {"REF02*BLT", "  TOB: "},
            {"REF02*EA", "  Medical Record No: "},
            {"REF02*EJ", "  Patient Control No: "},
            {"REF02*XZ", "  Pharmacy Prescription No: "},
            {"REF02*VV", "  Voucher Identifier: "},
            {"REF02*D9", "  Clearinghouse Claim ID: "},
        }};
        for (const auto& [reference, label] : kReferences) {
            if (const std::string v = Lookup("2200D", reference); !v.empty()) block.Line(label + v);
        }
        if (const std::string date = Lookup("2200D", "DTP03"); !date.empty()) {
            block.Line("  Service Date: " + FormatDate(date));
        }
        StatusLines(block, "2200D");
    }
}

// The head is 2 + 9 + 5 + 3 = 19 characters wide, which is where the indent of 19 comes from:
// wrapped lines start under the description. A label longer than nine or a code longer than five
// characters would not fit that layout; "Rev Code:" just fills its nine.
void ReportWriter::CodedLine(Block& block, std::string_view label, std::string_view code,
                             std::string_view description) {
    block.Wrapped("  " + PadRight(label, 9) + PadLeft(code, 5) + " - ", description, kCodedLineWrapWidth,
                  std::string(19, ' '));
}

// Reads the 2220D records as RecognizeServiceLine left them, so Units has to build this block
// before it asks for the next line.
void ReportWriter::ServiceLineBlock(Block& block, int line_number) {
    block.Empty();
    block.Line("--- Claim # " + std::to_string(run_.UnitCounters.Numbering[response_level::kSubscriberClaim]) +
               " Service Line " + Kind() + " # " + std::to_string(line_number) + " ---");
    block.Empty();

    if (const std::string id = Lookup("2220D", "REF02*FJ"); !id.empty()) {
        block.Line("  Service Line Item Identification: " + id);
    }
    if (const std::string date = Lookup("2220D", "DTP03"); !date.empty()) {
        block.Line("  Service Line Date:                " + FormatDate(date));
    }

    // SVC01 is a composite: component 1 says which code list is meant, component 2 holds the code
    // and components 3 to 6 hold the modifiers.
    const std::string qualifier = Lookup("2220D", "SVC01-1");
    CodedLine(block, "Type:", qualifier, DescribeStatus(kProductServiceIdQualifier, qualifier));
    const std::string code = Lookup("2220D", "SVC01-2");
    std::string description;
    // The qualifier picks the code table. One without a table here, or an empty one, gets a
    // sentence in place of a description, with the qualifier in brackets.
    if (qualifier == "AD") {
        description = Describe(kCodeTypeAdaCode, code);
    } else if (qualifier == "HC") {
        description = Describe(kCodeTypeHcpcsCode, code);
    } else if (qualifier == "ID") {
        description = Describe(kCodeTypeIcdCode, code);
    } else if (qualifier == "NU") {
        description = Describe(kCodeTypeRevenueCode, code);
    } else {
        description = "Descriptions for this code type (" + qualifier + ") are not on file";
    }
    CodedLine(block, "Code:", code, description);

    // Modifier k sits in component k + 2, so the loop reads SVC01-3 to SVC01-6. An empty one is
    // skipped without renumbering: if just component 5 is filled, the line says "Mod #3:".
    for (int k = 1; k <= 4; ++k) {
        const std::string modifier = Lookup("2220D", "SVC01-" + std::to_string(k + 2));
        if (modifier.empty()) continue;
        CodedLine(block, "Mod #" + std::to_string(k) + ":", modifier, Describe(kCodeTypeModifier, modifier));
    }
    if (const std::string revenue = Lookup("2220D", "SVC04"); !revenue.empty()) {
        CodedLine(block, "Rev Code:", revenue, Describe(kCodeTypeRevenueCode, revenue));
    }

    if (const std::string v = Lookup("2220D", "SVC02"); !v.empty()) {
        block.Line("  " + Money("Line Item Charge Amount:          ", v));
    }
    if (const std::string v = Lookup("2220D", "SVC03"); !v.empty()) {
        block.Line("  " + Money("Line Item (Provider) Payment Amt: ", v));
    }
    if (const std::string v = Lookup("2220D", "SVC07"); !v.empty()) {
        block.Line("  Original Units of Service Count:  " + v);
    }
    if (const std::string v = Lookup("2220D", "REF02*XZ"); !v.empty()) {
        block.Line("  Pharmacy Prescription No:         " + v);
    }

    StatusLines(block, "2220D");
}

// Writes the statuses of one level, record by record. General values such as date, amounts and
// message come first, when they bring something new against the record before; then follow one to
// three triplets, numbered on through the records.
void ReportWriter::StatusLines(Block& block, std::string_view label) {
    const bool line_level = label == "2220D";
    const std::string prefix = line_level ? "  " : "";
    // Starts out at the service line records; the labels below redirect it. 2200E shares the
    // records of 2200D, because the store keeps one set for both kinds of claim.
    const TSTCRecords* records = &store_.STC_2220D;
    const char* heading = "Line Item Status:";
    if (label == "2200B") {
        records = &store_.STC_2200B;
        heading = "Receiver Status:";
    } else if (label == "2200C") {
        records = &store_.STC_2200C;
        heading = "Provider Status:";
    } else if (label == "2200D" || label == "2200E") {
        records = &store_.STC_2200D;
        heading = "Status General:";
    }

    // STC02, STC04 to STC09 and STC12 of the previous STC.
    std::array<std::string, 8> previous;
    int number = 0;
    for (const TSTCSegment& record : *records) {
        // CopyStatusSegment fills the records from the front, so the first one without a segment
        // identifier ends the used ones.
        if (record.Element(0).empty()) break;
        auto field = [&](std::string_view reference) { return LookupStatusField(run_, record, reference); };
        // The names bound below follow the order of this list, and previous is compared index by
        // index, so a field added or moved here has to change in all three places.
        const std::array<std::string, 8> values = {field("STC02"), field("STC04"), field("STC05"), field("STC06"),
                                                   field("STC07"), field("STC08"), field("STC09"), field("STC12")};
        const auto& [status_date, charges, payment, payment_date, method, check_date, check_trace, message] = values;

        bool changed = false;
        for (std::size_t k = 0; k < values.size(); ++k) {
            // An empty value is no change. After a record with date 20240105 and charges 100, one
            // with the same date and no charges writes no heading. When any value does differ, the
            // non-empty ones are written again, not just the changed one.
            if (!values[k].empty() && values[k] != previous[k]) changed = true;
        }
        if (changed) {
            block.Empty();
            block.Line(prefix + heading);
            if (!status_date.empty()) block.Line(prefix + "  Status Date: " + FormatDate(status_date));
            if (!charges.empty()) block.Line(prefix + Money("  Total Submitted Charges: ", charges));
            // Payment date, method and check data depend on the payment amount and are left out
            // when STC05 is empty. The check trace number needs the check date as well. Method
            // codes other than CHK and FWT are shown as they came.
            if (!payment.empty()) {
                std::string line = prefix + Money("  Claim Payment Amt: ", payment);
                if (!payment_date.empty()) line += "   Payment Date: " + FormatDate(payment_date);
                if (!method.empty()) {
                    line += "  Method: " + (method == "CHK"   ? std::string("Check")
                                            : method == "FWT" ? std::string("Wire")
                                                              : method);
                }
                block.LineIfNotBlank(line);
                if (!check_date.empty()) {
                    std::string check = prefix + "  Check Issue/EFT Eff Date: " + FormatDate(check_date);
                    if (!check_trace.empty()) check += "  Check/EFT Trace #: " + check_trace;
                    block.LineIfNotBlank(check);
                }
            }
            if (!message.empty()) {
                // The indent of 15 is the length of "  Status Desc: ", so further lines start
                // under the first word of the message.
                block.Wrapped(prefix + "  Status Desc: ", message, kStatusDescWrapWidth, prefix + std::string(15, ' '));
            }
        }
        // Taken over even when nothing was written, empty values included, so the comparison is
        // with the record directly before. A date found in records one and three but not in two is
        // therefore written again for three.
        previous = values;

        block.Empty();
        // The STC01 triplet is written for every used record, those of STC10 and STC11 when their
        // first component is filled. A record with STC01 and STC10 takes #1 and #2, and the next
        // record goes on with #3.
        StatusTriplet(block, label, ++number, record, "STC01");
        if (!field("STC10-1").empty()) {
            block.Empty();
            StatusTriplet(block, label, ++number, record, "STC10");
        }
        if (!field("STC11-1").empty()) {
            block.Empty();
            StatusTriplet(block, label, ++number, record, "STC11");
        }
    }
}

// Writes one composite status, with base naming its element: component 1 is the category, 2 the
// status code, 3 the entity and 4 the code list of the status. The record is passed in because a
// level can hold many, while Lookup takes a loop label.
void ReportWriter::StatusTriplet(Block& block, std::string_view label, int number, const TAnsiRecord& record,
                                 const std::string& base) {
    const bool line_level = label == "2220D";
    const std::string prefix = line_level ? "  " : "";
    // Service line text is set in by two columns and wraps two earlier, so both kinds end at the
    // same column: 18 + 61 = 79 and 20 + 59 = 79. The 18 is the width of a head such as "
    // Category:" (11) with the padded code (4) and the dash (3).
    const int width = kTripletWrapWidth + (line_level ? -2 : 0);
    const std::string indent = prefix + std::string(18, ' ');
    auto field = [&](const std::string& reference) { return LookupStatusField(run_, record, reference); };

    std::string suffix;
    // Just claims and service lines show the action code. At other levels there is no suffix and
    // rejected_ stays as it is.
    if (label == "2200D" || label == "2220D") {
        const std::string action = field("STC03");
        if (action == "WQ") {
            suffix = " (Accepted)";
        } else if (action == "U") {
            suffix = " (Rejected)";
            // STC03 belongs to the whole segment, so a rejected record with three triplets adds 3.
            // That does no harm, as Units asks only whether the count is zero.
            ++rejected_;
        }
    }
    block.Line(prefix + Kind() + " #" + std::to_string(number) + ":" + suffix);

    const std::string category = field(base + "-1");
    block.Wrapped(prefix + "  Category:" + PadLeft(category, 4) + " - ",
                  DescribeStatus(kStatusCategoryCode, category), width, indent);

    const std::string status = field(base + "-2");
    // The status code is looked up when no code list is named. With "RX" or any other list the
    // same number could mean something else, so a fixed text takes the place of the description.
    const std::string code_list = field(base + "-4");
    const std::string status_head = prefix + "  Status:  " + PadLeft(status, 4) + " - ";
    if (code_list == "RX") {
        block.Line(status_head + "Description Unavailable (NCPDP Reject/Payment Code)");
    } else if (!code_list.empty()) {
        block.Line(status_head + "Unknown Status Code Type");
    } else {
        block.Wrapped(status_head, DescribeStatus(kStatusCode, status), width, indent);
    }

    // The entity line is optional, while the lines for category and status are written even when
    // their codes are empty.
    if (const std::string entity = field(base + "-3"); !entity.empty()) {
        block.Wrapped(prefix + "  Entity:  " + PadLeft(entity, 4) + " - ",
                      DescribeStatus(kEntityIdentifierCode, entity), width, indent);
    }
}

}  // namespace

// Used in headings and status lines. Other transaction kinds get a neutral label, so their units
// can still be written, though without the total lines.
std::string KindLabel(int transaction_kind) {
    switch (transaction_kind) {
        case transaction_kind::kStatusResponse: return "Status Response";
        case transaction_kind::kAcknowledgement: return "Acknowledgement";
        default: return "Information Item";
    }
}

// The writer lives for this one walk, so its totals start at zero on every call. The result is the
// one the walk returns, and an OutputWriteError is not caught here.
int WriteStatusReport(StatusRun& run, std::ostream& output, bool errors_only) {
    ReportWriter writer(run, output, errors_only);
    return WalkStatusEnvelopes(run, writer);
}

}  // namespace status
