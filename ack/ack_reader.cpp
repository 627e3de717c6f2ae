// SPDX-License-Identifier: Apache-2.0
#include "ack/ack_reader.h"

#include <string_view>

#include "ack/failure.h"
#include "ack/run_context.h"
#include "status/x12_reader.h"

namespace ack {

namespace {

// The file being read: the shared reader's state and what the checks need.
class Reader {
public:
    Reader(AckRun& run, AckVisitor& visitor) : run_(run), reader_(run.Reader), visitor_(visitor) {}

    // Interchanges are handed to the visitor while they are read. A failure late in the file
    // therefore comes after earlier pieces have already reached the visitor, and only FileEnd
    // tells it that the file as a whole was valid.
    void ReadFile() {
        int interchanges = 0;
        // The first interchange is always looked for: an empty file has no ISA.
        while (interchanges == 0 || !status::AtEnd(reader_)) {
            bool found = false;
            const int rc = status::ReadInterchangeHeader(reader_, interchanges == 0, found);
            if (rc != 0) {
                // The flag separates the two invalid cases: an ISA whose delimiters cannot be
                // used, and no ISA at all. Other codes keep the reader's own message.
                if (rc == exit_code::kInvalidInput) Invalid(found ? "invalid ISA segment delimiters" : "missing ISA segment");
                throw AckFailure(rc, reader_.PendingMessage);
            }
            if (!found) break;
            ++interchanges;
            ReadInterchange(interchanges);
        }
        // A file holding nothing but skipped groups and sets gets through the loop without an
        // error and is refused here, before FileEnd.
        if (!acknowledgements_seen_) Invalid("no TA1, 999 or 997 acknowledgement in it");
        visitor_.FileEnd();
    }

private:
    [[noreturn]] void Invalid(const std::string& what) {
        throw AckFailure(exit_code::kInvalidInput,
                         "Input file '" + reader_.Input.Name + "' is not a valid acknowledgement file (" + what + ")");
    }

    // The next segment; the reader's failures (20, 24, 28) end the run.
    const std::string& Next() {
        if (const int rc = status::ReadSegment(reader_); rc != 0) throw AckFailure(rc, reader_.PendingMessage);
        // Counts segments outside transaction sets too. ReadGroup puts the count back to 1 at an
        // ST, so only the distance from the latest ST matters.
        ++set_segments_;
        return Id();
    }
    // Id and E refer into the current segment, so a value needed after a further Next has to be
    // copied first.
    const std::string& Id() const { return reader_.CurrentSegment.Element(0); }
    const std::string& E(int position) const { return reader_.CurrentSegment.Element(position); }

    // The components of an element (component separator of the interchange).
    std::vector<std::string> Components(int position) const {
        // Empty parts are kept: with ':' as separator "5::2" gives "5", "" and "2". An empty
        // element gives one empty part, so callers may use index 0 without a check.
        std::vector<std::string> parts;
        const std::string& text = E(position);
        const char separator = reader_.InputDelimiters.ComponentSeparator;
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = text.find(separator, start);
            parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return parts;
    }

    // A positive count or position of at most nine digits; `optional` allows
    // an empty text (0).
    int Number(const std::string& text, const std::string& what, bool optional = false) {
        if (text.empty() && optional) return 0;
        // The limit of nine digits keeps the sum below within an int: 999999999 is less than
        // 2147483647.
        if (text.empty() || text.size() > 9) Invalid("invalid " + what + " '" + text + "'");
        int value = 0;
        for (char c : text) {
            if (c < '0' || c > '9') Invalid("invalid " + what + " '" + text + "'");
            value = value * 10 + (c - '0');
        }
        // A written zero is refused even where the text is optional, since a result of 0 means
        // "not given".
        if (value == 0) Invalid("invalid " + what + " '" + text + "'");
        return value;
    }

    // A status must be one of the list: it decides accepted or rejected.
    void CheckStatus(CodeList list, const std::string& code, const std::string& element) {
        // Only statuses are held against their lists; error codes and the TA1 note go to the
        // visitor as written.
        if (run_.Codes.Find(list, code) == nullptr) Invalid("invalid " + element + " status '" + code + "'");
    }

    static std::string TrimRight(std::string text) {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

    // Runs from the segment after the ISA to the matching IEA. ReadGroup returns with its GE as
    // the current segment, so the Next at the top of the loop moves on to whatever follows the
    // group.
    void ReadInterchange(int ordinal) {
        const status::EnvelopeValues& values = reader_.EnvelopeValues;
        Interchange interchange{ordinal, TrimRight(values.ISA06), TrimRight(values.ISA08), values.ISA09,
                                values.ISA10, values.ISA13};
        visitor_.InterchangeStart(interchange);
        int groups = 0;
        for (;;) {
            const std::string id = Next();
            if (id == "IEA") {
                if (E(2) != interchange.ControlNumber) {
                    Invalid("IEA control number '" + E(2) + "' does not match ISA13 '" + interchange.ControlNumber + "'");
                }
                // TA1 segments do not count as groups. The comparison is one of texts, so "01"
                // does not match one group; the GE01 and SE01 checks work the same way.
                if (E(1) != std::to_string(groups)) {
                    Invalid("IEA01 '" + E(1) + "' does not match " + std::to_string(groups) + " functional groups");
                }
                break;
            }
            if (id == "TA1") {
                ReadTa1();
            } else if (id == "GS") {
                ++groups;
                ReadGroup();
            } else {
                Invalid("unexpected " + id + " segment in interchange " + interchange.ControlNumber);
            }
        }
        visitor_.InterchangeEnd();
    }

    void ReadTa1() {
        InterchangeAcknowledgement ta1{E(1), E(2), E(3), E(4), E(5)};
        if (ta1.ControlNumber.empty()) Invalid("TA1 without interchange control number");
        CheckStatus(CodeList::InterchangeStatus, ta1.Status, "TA104");
        // A TA1 alone is enough to make this an acknowledgement file, so an interchange without
        // any group passes the check in ReadFile.
        acknowledgements_seen_ = true;
        visitor_.InterchangeAcknowledged(ta1);
    }

    void ReadGroup() {
        const std::string functional_id = E(1);
        // Filled for groups that are passed over as well, because the GE check needs GS06. A GS05
        // shorter than four characters is taken whole.
        FunctionalGroup group{E(2), E(3), E(4), E(5).substr(0, 4), E(6), E(8)};
        const bool acknowledgements = functional_id == "FA";
        // Only FA groups have date and time checked and reach the visitor. GroupStart and GroupEnd
        // depend on the same flag, so a group that is read to its GE without failure gets both or
        // neither.
        if (acknowledgements) {
            if (!status::IsValidGroupDate(group.Date) || !status::IsValidGroupTime(group.Time)) {
                Invalid("invalid GS segment date/time");
            }
            visitor_.GroupStart(group);
        }
        int sets = 0;
        for (;;) {
            const std::string id = Next();
            if (id == "GE") {
                if (E(2) != group.ControlNumber) {
                    Invalid("GE control number '" + E(2) + "' does not match GS06 '" + group.ControlNumber + "'");
                }
                // Skipped sets are included: a group with one 999 and one set of another kind
                // needs "2" in GE01.
                if (E(1) != std::to_string(sets)) {
                    Invalid("GE01 '" + E(1) + "' does not match " + std::to_string(sets) + " transaction sets");
                }
                break;
            }
            if (id != "ST") Invalid("expected ST segment, found " + (id.empty() ? std::string("nothing") : id));
            ++sets;
            // The ST that Next has just read is segment 1 of its set.
            set_segments_ = 1;
            // The ST is still the current segment, and both methods below start by taking their
            // values from it.
            if (acknowledgements && (E(1) == "999" || E(1) == "997")) {
                ReadAcknowledgement();
            } else {
                SkipSet();
            }
        }
        if (acknowledgements) visitor_.GroupEnd();
    }

    // A set that is no acknowledgement: up to its SE, which must come before
    // the group ends.
    void SkipSet() {
        // Copied because the loop reads past the ST that holds it.
        const std::string control = E(2);
        for (;;) {
            const std::string& id = Next();
            if (id == "SE") break;
            // Without this test a missing SE would let the loop swallow the following sets or
            // groups until some later SE.
            if (id == "GE" || id == "ISA" || id == "IEA" || id == "ST") {
                Invalid("transaction set " + control + " without SE segment");
            }
        }
    }

    // Walks the set with one segment of look-ahead. Each loop reads on after taking a segment and
    // stops with the first one that is not its own as current, which the enclosing level then
    // tests. In a 997 a CTX after an AK3 is thus taken by no loop and ends in the message that AK5
    // was expected.
    void ReadAcknowledgement() {
        const bool is_999 = E(1) == "999";
        const std::string set3 = is_999 ? "IK3" : "AK3";
        const std::string set4 = is_999 ? "IK4" : "AK4";
        const std::string set5 = is_999 ? "IK5" : "AK5";
        Acknowledgement acknowledgement;
        acknowledgement.SetId = E(1);
        acknowledgement.ControlNumber = E(2);
        const std::string where = " in transaction set " + acknowledgement.ControlNumber;
        if (Next() != "AK1") Invalid("missing AK1 segment" + where);
        acknowledgement.GroupFunctionalId = E(1);
        acknowledgement.GroupControlNumber = E(2);
        acknowledgement.GroupVersion = E(3);
        if (acknowledgement.GroupControlNumber.empty()) Invalid("AK1 without group control number" + where);
        acknowledgements_seen_ = true;
        // The visitor hears of the acknowledgement before its AK9 and SE have been read, so the
        // set may still turn out invalid; AcknowledgementEnd is the sign that its trailer agreed.
        visitor_.AcknowledgementStart(acknowledgement);

        Next();
        while (Id() == "AK2") {
            SetResponse set{E(1), E(2), E(3), {}, {}, {}};
            if (set.ControlNumber.empty()) Invalid("AK2 without transaction set control number" + where);
            Next();
            while (Id() == set3) {
                SegmentError error;
                error.SegmentId = E(1);
                error.Position = Number(E(2), set3 + "02 segment position");
                error.Loop = E(3);
                error.Code = E(4);
                Next();
                // A CTX belongs to the IK3 or IK4 it follows: those before the first IK4 are
                // collected here, the others inside the loop.
                if (is_999) ReadContexts(error.Contexts);
                while (Id() == set4) {
                    ElementError element;
                    // With ':' as separator "5:2:1" is element 5, component 2, repeat 1. "5::2"
                    // leaves the component at 0 and sets repeat 2, which is why the second and
                    // third parts may be empty but the first may not.
                    const std::vector<std::string> position = Components(1);
                    element.Position = Number(position[0], set4 + "01 element position");
                    if (position.size() > 1) element.Component = Number(position[1], set4 + "01 component position", true);
                    if (position.size() > 2) element.Repeat = Number(position[2], set4 + "01 repeat position", true);
                    element.Reference = E(2);
                    element.Code = E(3);
                    element.BadValue = E(4);
                    Next();
                    if (is_999) ReadContexts(element.Contexts);
                    error.Elements.push_back(std::move(element));
                }
                set.Errors.push_back(std::move(error));
            }
            if (Id() != set5) {
                Invalid((Id().empty() ? std::string("nothing") : Id()) + " segment where " + set5 +
                        " was expected" + where);
            }
            set.Status = E(1);
            CheckStatus(CodeList::Status, set.Status, set5 + "01");
            // The status list is shared with AK901, where a partly accepted group is a proper
            // answer. A single set cannot be partly accepted, so the code needs its own refusal
            // here.
            if (set.Status == "P") Invalid("invalid " + set5 + "01 status 'P'");
            for (int position = 2; position <= 6; ++position) {
                // Empty elements are left out, so an index in Codes does not tell which element
                // the code stood in.
                if (!E(position).empty()) set.Codes.push_back(E(position));
            }
            visitor_.SetAcknowledged(set);
            Next();
        }

        if (Id() != "AK9") {
            Invalid((Id().empty() ? std::string("nothing") : Id()) + " segment where AK9 was expected" + where);
        }
        // The three counts stay as the text written in the segment; no number is made of them
        // here.
        GroupStatus group{E(1), E(2), E(3), E(4), {}};
        CheckStatus(CodeList::Status, group.Status, "AK901");
        for (int position = 5; position <= 9; ++position) {
            if (!E(position).empty()) group.Codes.push_back(E(position));
        }
        visitor_.GroupAcknowledged(group);

        if (Next() != "SE") Invalid(Id() + " segment where SE was expected" + where);
        if (E(2) != acknowledgement.ControlNumber) {
            Invalid("SE control number '" + E(2) + "' does not match ST02 '" + acknowledgement.ControlNumber + "'");
        }
        // The SE is already counted at this point. For ST, AK1, AK9, SE the count starts at 1 and
        // three calls of Next bring it to 4, so SE01 must be "4".
        if (E(1) != std::to_string(set_segments_)) {
            Invalid("SE01 '" + E(1) + "' does not match " + std::to_string(set_segments_) + " segments" + where);
        }
        visitor_.AcknowledgementEnd();
    }

    // Expects the segment after the IK3 or IK4 to be current and returns with the first segment
    // that is no CTX as current. With no CTX there, the list stays empty and nothing is read.
    void ReadContexts(std::vector<ErrorContext>& contexts) {
        while (Id() == "CTX") {
            const std::vector<std::string> name = Components(1);
            ErrorContext context;
            // With ':' as separator "CLM01:12345" gives the name CLM01 and the value 12345;
            // without a separator the value stays empty.
            context.Name = name[0];
            if (name.size() > 1) context.Value = name[1];
            context.SegmentId = E(2);
            context.SegmentPosition = E(3);
            context.Loop = E(4);
            context.ElementPosition = E(5);
            context.Reference = E(6);
            contexts.push_back(std::move(context));
            Next();
        }
    }

    AckRun& run_;
    // The same object as run_.Reader, so the input the caller opened there is the one read.
    status::StatusRun& reader_;
    AckVisitor& visitor_;
    int set_segments_ = 0;  // segments of the current transaction set, ST included
    bool acknowledgements_seen_ = false;
};

}  // namespace

// Statuses outside the four count as not rejected, an empty text among them.
bool IsRejected(const std::string& status) { return status == "R" || status == "M" || status == "W" || status == "X"; }

// The state lives in a new Reader for each call, so one run can read several files in turn. The
// input is not closed here, neither at the end nor on a throw; that stays with the caller.
void ReadAcknowledgements(AckRun& run, AckVisitor& visitor) {
    Reader reader(run, visitor);
    reader.ReadFile();
}

}  // namespace ack
