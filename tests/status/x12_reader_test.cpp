// SPDX-License-Identifier: Apache-2.0
// The X12 277 reader: delimiters, segments, limits, header checks and the
// envelope walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "status/run_context.h"
#include "status/x12_reader.h"
#include "tests/status/x12_test_texts.h"
#include "tests/support/test_files.h"

namespace {

using status::StatusRun;
using statustest::File277;
using statustest::Isa;

// Reads the ISA, then every segment until the input ends or a read fails.
struct ReadOutcome {
    // Starts at -1, a value that neither success (0) nor the expected error codes share, so a
    // header result that was never stored cannot pass for one.
    int header_rc = -1;
    std::vector<std::vector<std::string>> segments;  // elements up to FieldCount
    int rc = 0;                                      // the failing read's result, else 0
    // Copied from run.PendingMessage at the first failure, whether in the header or in a segment;
    // stays empty when both go well.
    std::string message;
};

// Opens the text under the name "in.277", which the error messages quote. A failed header returns
// at once, with rc still 0 and no segments, so a caller has to look at header_rc as well as rc. A
// failed segment read ends the loop but keeps the segments cut before it.
ReadOutcome ReadAll(StatusRun& run, const std::string& text) {
    ReadOutcome out;
    status::OpenInputText(run, "in.277", text);
    bool found = false;
    // With true, an input without an ISA is error 12, even an empty one. Later reads pass false,
    // and then the end of the input gives 0 with found set to false.
    out.header_rc = status::ReadInterchangeHeader(run, true, found);
    if (out.header_rc != 0) {
        out.message = run.PendingMessage;
        return out;
    }
    // Text that ends on a terminator leaves the loop here with rc 0. Line breaks after the last
    // terminator still count as input, so one more read is tried over them and ends in 28.
    while (!status::AtEnd(run)) {
        out.rc = status::ReadSegment(run);
        if (out.rc != 0) {
            out.message = run.PendingMessage;
            break;
        }
        const auto& segment = run.CurrentSegment;
        // Copied out because the next read fills the same CurrentSegment. The identifier is entry
        // 0 and counts towards FieldCount: "GS*HN" gives two entries.
        out.segments.emplace_back(segment.Elements.begin(), segment.Elements.begin() + segment.FieldCount);
    }
    return out;
}

using Elements = std::vector<std::string>;

// Gives each test its own directory and a fresh run, so counters, delimiters and pending messages
// do not carry over from one test to the next.
class ReaderTest : public ::testing::Test {
protected:
    // Has to stay above run: members are built in the order of declaration, and run takes its path
    // from dir. They are destroyed in reverse, so the directory outlives the run.
    testsupport::TempDir dir;
    StatusRun run{dir.path()};
};

// Every delimiter differs from the "*", ":" and "~" of the other texts, so a reader with those
// built in would fail here.
TEST_F(ReaderTest, TakesDelimitersAndValuesFromTheIsa) {
    const auto out = ReadAll(run, Isa('|', '^', '>', '!', "00501", "123456789") + "GS|HN|A>B^C|X!");
    ASSERT_EQ(out.header_rc, 0);
    EXPECT_EQ(run.InputDelimiters.ElementSeparator, '|');
    EXPECT_EQ(run.InputDelimiters.ComponentSeparator, '>');
    EXPECT_EQ(run.InputDelimiters.SegmentTerminator, '!');
    EXPECT_TRUE(run.InputDelimiters.HasRepetitionSeparator);
    EXPECT_EQ(run.InputDelimiters.RepetitionSeparator, '^');
    EXPECT_EQ(run.EnvelopeValues.ISA12, "00501");
    EXPECT_EQ(run.EnvelopeValues.ISA13, "123456789");
    ASSERT_EQ(out.rc, 0);
    // Composite and repeated elements are stored as read.
    ASSERT_EQ(out.segments.size(), 1u);
    EXPECT_EQ(out.segments[0], (Elements{"GS", "HN", "A>B^C", "X"}));
    // The ISA is not counted: it is taken by ReadInterchangeHeader, and just the GS went through
    // ReadSegment.
    EXPECT_EQ(run.Input.SegmentsRead, 1);
}

// The "U" stands in the place where the 00501 header carries "^". It must not be taken for a
// separator, or every U in the data would become one.
TEST_F(ReaderTest, A4010InterchangeHasNoRepetitionSeparator) {
    const auto out = ReadAll(run, Isa('*', 'U', ':', '~', "00401") + "ST*277~");
    ASSERT_EQ(out.header_rc, 0);
    EXPECT_FALSE(run.InputDelimiters.HasRepetitionSeparator);
    EXPECT_EQ(run.EnvelopeValues.ISA12, "00401");
}

struct SegmentCase {
    // Becomes part of the test's name through the lambda of the instantiation, so it may hold only
    // letters and digits and has to be unique within the table.
    const char* name;
    std::string text;
    std::vector<Elements> expected;
};

// Found by GoogleTest through argument-dependent lookup, so it must stay in the namespace of
// SegmentCase. Without it a failing case is shown as a dump of the object's bytes.
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

// Joins the reader fixture with the parameter interface, so that one test body has both run and
// GetParam().
class SegmentCutting : public ReaderTest, public ::testing::WithParamInterface<SegmentCase> {};

// Asserts rc 0 for the whole text, so each case has to end exactly on its terminator; a trailing
// line break would add a read that fails with 28.
TEST_P(SegmentCutting, CutsTheStreamIntoSegments) {
    const auto& c = GetParam();
    const auto out = ReadAll(run, c.text);
    ASSERT_EQ(out.header_rc, 0) << out.message;
    ASSERT_EQ(out.rc, 0) << out.message;
    EXPECT_EQ(out.segments, c.expected);
}

// Pairs with the failure table below at the limits: 13 fields (identifier plus 12) and 256
// characters pass here, 14 and 257 fail there. In the control character case the tab, both bytes
// of the UTF-8 letter and the 0x01 vanish, leaving "AB" and "X". A hex escape takes in every hex
// digit that follows it, so the character after one must not be 0-9 or A-F.
INSTANTIATE_TEST_SUITE_P(
    Reader, SegmentCutting,
    ::testing::Values(
        SegmentCase{"TildeWithCrLfAfterEverySegment",
                    Isa() + "\r\nGS*HN*A~\r\nST*277*0001~", {{"GS", "HN", "A"}, {"ST", "277", "0001"}}},
        SegmentCase{"LineBreaksInsideSegmentsAreDropped",
                    Isa() + "NM1*PR\r\n*2*ABC\nINSURANCE~", {{"NM1", "PR", "2", "ABCINSURANCE"}}},
        SegmentCase{"LineFeedAsTerminatorMakesEveryLineASegment",
                    Isa('*', '^', ':', '\n') + "GS*HN*A\nST*277*0001\n", {{"GS", "HN", "A"}, {"ST", "277", "0001"}}},
        SegmentCase{"ControlAndEightBitCharactersAreDropped",
                    Isa() + "NM1*A\tB*\xC3\xA9X\x01~", {{"NM1", "AB", "X"}}},
        SegmentCase{"BlanksAreKept", Isa() + "NM1* A B ~", {{"NM1", " A B "}}},
        SegmentCase{"IsaWrappedOverTwoLines",
                    Isa().substr(0, 40) + "\r\n" + Isa().substr(40) + "\r\nGS*HN~", {{"GS", "HN"}}},
        SegmentCase{"ThirteenFieldsAreRead",
                    Isa() + "NM1*1*2*3*4*5*6*7*8*9*10*11*12~",
                    {{"NM1", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}}},
        SegmentCase{"ElementOf256CharactersIsAccepted",
                    Isa() + "NM1*" + std::string(256, 'A') + "~", {{"NM1", std::string(256, 'A')}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, AnIsaWhoseTerminatorIsALineFeedAfterACarriageReturnKeepsTheCarriageReturn) {
    // Positions 105 and 106 are stored as they come, line breaks included:
    // with CR LF after the header the terminator is CR and the LF is dropped.
    const auto out = ReadAll(run, Isa('*', '^', ':', '\r') + "\nGS*HN\r\nST*277\r");
    // A failed header would leave rc at 0 too; it would show up in the next two checks, as no
    // segments would have been read.
    ASSERT_EQ(out.rc, 0) << out.message;
    EXPECT_EQ(run.InputDelimiters.SegmentTerminator, '\r');
    // Each CR cuts and each LF is dropped: the LF after the header vanishes, "GS*HN" ends at its
    // CR, and the LF after that does not become part of "ST".
    EXPECT_EQ(out.segments, (std::vector<Elements>{{"GS", "HN"}, {"ST", "277"}}));
}

// In every case at most one of the two codes is non-zero, since ReadAll reads no segment after a
// failed header.
struct FailureCase {
    const char* name;
    std::string text;
    int header_rc;
    int rc;
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ReaderFailure : public ReaderTest, public ::testing::WithParamInterface<FailureCase> {};

// Uses EXPECT throughout, so a failing case shows both codes and the message together.
TEST_P(ReaderFailure, FailsWithItsCodeAndMessage) {
    const auto& c = GetParam();
    const auto out = ReadAll(run, c.text);
    EXPECT_EQ(out.header_rc, c.header_rc);
    EXPECT_EQ(out.rc, c.rc);
    EXPECT_EQ(out.message, c.message);
}

// The codes tell the failures apart: 12 for a header that is missing or unusable, 20 for too many
// fields, 24 for an element that is too long, 28 for input that runs out. Field numbers count from
// the identifier as 0, so in "NM1*PR*2*AAA..." the long element is field 3. When the identifier
// itself is too long, the message has an empty segment name and field 0. An ISA cut off after 60
// characters has begun properly, hence 28 and not 12.
INSTANTIATE_TEST_SUITE_P(
    Reader, ReaderFailure,
    ::testing::Values(
        FailureCase{"FourteenFieldsOverflow", Isa() + "STC*1*2*3*4*5*6*7*8*9*10*11*12*13~", 0, 20,
                    "Field count overflow: Segment STC"},
        FailureCase{"ElementOf257Characters", Isa() + "NM1*PR*2*" + std::string(257, 'A') + "~", 0, 24,
                    "Character count overflow: Segment NM1 ; Field 3"},
        FailureCase{"IdentifierOf257Characters", Isa() + std::string(257, 'A') + "~", 0, 24,
                    "Character count overflow: Segment  ; Field 0"},
        FailureCase{"MissingFinalTerminator", Isa() + "GS*HN~IEA*1*000000905", 0, 28,
                    "Input file 'in.277' ended prematurely"},
        FailureCase{"LineBreaksAfterAnUnterminatedSegment", Isa() + "GS*HN~IEA*1\r\n", 0, 28,
                    "Input file 'in.277' ended prematurely"},
        // Dropped characters after the last terminator end the file
        // prematurely only when a segment read is attempted over them.
        FailureCase{"ReadOverTrailingLineBreaks", Isa() + "GS*HN~\r\n", 0, 28,
                    "Input file 'in.277' ended prematurely"},
        // Only a whole UTF-8 byte-order mark is passed over.
        FailureCase{"BrokenByteOrderMarkBeforeIsa", "\xEF\xBB" + Isa() + "GS~", 12, 0,
                    "Input file 'in.277' is not a valid ANSI-277 file (missing ISA segment)"},
        FailureCase{"OtherTextBeforeIsa", "\r\n-" + Isa() + "GS~", 12, 0,
                    "Input file 'in.277' is not a valid ANSI-277 file (missing ISA segment)"},
        // Separators that coincide cannot cut the segments.
        FailureCase{"ComponentSeparatorIsTheElementSeparator", Isa('*', '^', '*', '~') + "GS~", 12, 0,
                    "Input file 'in.277' is not a valid ANSI-277 file (invalid ISA segment delimiters)"},
        FailureCase{"TerminatorIsTheElementSeparator", Isa('*', '^', ':', '*') + "GS*", 12, 0,
                    "Input file 'in.277' is not a valid ANSI-277 file (invalid ISA segment delimiters)"},
        FailureCase{"TerminatorIsTheComponentSeparator", Isa('*', '^', '~', '~') + "GS~", 12, 0,
                    "Input file 'in.277' is not a valid ANSI-277 file (invalid ISA segment delimiters)"},
        FailureCase{"EmptyFile", "", 12, 0, "Input file 'in.277' is not a valid ANSI-277 file (missing ISA segment)"},
        FailureCase{"IsaCutShort", Isa().substr(0, 60), 28, 0, "Input file 'in.277' ended prematurely"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, AReadWithNothingLeftIsAPrematureEnd) {
    // Segments are read only inside an open interchange: a read with nothing
    // left means the interchange was never closed.
    status::OpenInputText(run, "in.277", Isa() + "GS*HN~");
    bool found = false;
    ASSERT_EQ(status::ReadInterchangeHeader(run, true, found), 0);
    ASSERT_EQ(status::ReadSegment(run), 0);
    // True as soon as the last terminator is consumed. Callers have to ask before each read where
    // an end is allowed, because the read itself reports 28 instead of an empty segment.
    EXPECT_TRUE(status::AtEnd(run));
    EXPECT_EQ(status::ReadSegment(run), 28);
    EXPECT_EQ(run.PendingMessage, "Input file 'in.277' ended prematurely");
}

TEST_F(ReaderTest, AByteOrderMarkAndIndentationArePassedOver) {
    // As public files come: a UTF-8 byte-order mark, one segment per line,
    // each indented.
    const auto out = ReadAll(run, "\xEF\xBB\xBF\r\n  " + Isa() + "\r\n  GS*HN*A B~\r\n\t ST*277~\r\n");
    ASSERT_EQ(out.header_rc, 0) << out.message;
    // The rc is left unchecked on purpose of this text: its closing CR LF is still input after the
    // ST, so ReadAll tries one more read over it, which adds no segment.
    EXPECT_EQ(out.segments, (std::vector<Elements>{{"GS", "HN", "A B"}, {"ST", "277"}}));
    // A blank that is a delimiter is not indentation: an empty identifier.
    const auto blank = ReadAll(run, Isa('*', '^', ':', ' ') + "GS*HN  ST*277 ");
    ASSERT_EQ(blank.rc, 0) << blank.message;
    // With a blank as terminator, the first blank after "HN" ends the GS and the second at once
    // ends a segment with nothing in it. That segment has one field, the empty identifier, and is
    // not skipped.
    EXPECT_EQ(blank.segments, (std::vector<Elements>{{"GS", "HN"}, {""}, {"ST", "277"}}));
}

TEST_F(ReaderTest, ALaterIsaMayFollowLineBreaksAndTheFileMayEndAfterThem) {
    // The second ISA brings other delimiters, so the later checks fail if those of the first
    // interchange stay in force.
    status::OpenInputText(run, "in.277", Isa() + "IEA*1~\r\n\r\n  " + Isa('|', '^', '>', '!') + "IEA|1!\r\n");
    bool found = false;
    ASSERT_EQ(status::ReadInterchangeHeader(run, true, found), 0);
    ASSERT_EQ(status::ReadSegment(run), 0);
    // The line breaks and blanks between the IEA and the next ISA are passed over here.
    // ReadSegment could not be used to look for the ISA, as it would cut by the old delimiters.
    ASSERT_EQ(status::ReadInterchangeHeader(run, false, found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(run.InputDelimiters.ElementSeparator, '|');
    ASSERT_EQ(status::ReadSegment(run), 0);
    EXPECT_EQ(run.CurrentSegment.Element(0), "IEA");
    // Only CR LF is left, and that is a regular end: result 0, with found turned from true to
    // false. A ReadSegment over the same two characters would be a premature end, so callers ask
    // for the next interchange instead.
    ASSERT_EQ(status::ReadInterchangeHeader(run, false, found), 0);
    EXPECT_FALSE(found);
}

// GS headers: acceptance, date and time, version classification.
struct GroupCase {
    // The segment without its terminator; the test adds the "~".
    std::string gs;
    int rc;
    // Follows the functional identifier alone: "HN" gives true even where the date or time makes
    // the check return 12. The return code therefore has to be looked at first.
    bool accepted;
    int kind;  // TransactionKind afterwards (starting from 0)
    // True only for the 004010X093 versions, with or without a suffix.
    bool line_status_optional;
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.gs; }

class GroupHeader : public ReaderTest, public ::testing::WithParamInterface<GroupCase> {};

// Drives CheckGroupHeader the way a walk would: header first, then one segment read, then the
// check on CurrentSegment.
TEST_P(GroupHeader, ChecksAndClassifies) {
    const auto& c = GetParam();
    status::OpenInputText(run, "in.277", Isa() + c.gs + "~");
    bool found = false;
    ASSERT_EQ(status::ReadInterchangeHeader(run, true, found), 0);
    ASSERT_EQ(status::ReadSegment(run), 0);
    // Set to a value other than 0 so that the reset by an accepted header becomes visible below.
    run.Input.GroupSegmentNumber = 5;
    bool accepted = false;
    EXPECT_EQ(status::CheckGroupHeader(run, accepted), c.rc) << c.gs;
    EXPECT_EQ(accepted, c.accepted) << c.gs;
    EXPECT_EQ(run.TransactionKind, c.kind) << c.gs;
    EXPECT_EQ(run.LineStatusOptional, c.line_status_optional) << c.gs;
    if (c.rc == 0) {
        // Holds for the skipped "HC" group as well: a well-formed GS counts as read whether or not
        // it is accepted.
        EXPECT_EQ(run.Input.GroupsRead, 1);
        EXPECT_EQ(run.Input.GroupSegmentNumber, 0);
    } else {
        EXPECT_EQ(run.Input.GroupsRead, 0);
        // The rfind call with position 0 tests whether the text begins with "GS*". A real GS that
        // fails can only have failed on its date or time; any other segment gets the message about
        // a missing GS.
        EXPECT_EQ(run.PendingMessage,
                  c.gs.rfind("GS*", 0) == 0
                      ? "Input file 'in.277' is not a valid ANSI-277 file (invalid GS segment date/time)"
                      : "Input file 'in.277' is not a valid ANSI-277 file (invalid or missing GS segment)");
    }
}

// X093 and X212 give kind 1 and X214 gives kind 2, each also with an "A1" suffix; X222 is accepted
// but stays at 0. Dates follow the full leap-year rule: 20000229 passes because 2000 divides by
// 400, 19000229 fails. Times may have four or six digits, up to hour 23 and minute 59, so 1260,
// 2400 and the three-digit 123 all fail.
INSTANTIATE_TEST_SUITE_P(
    Reader, GroupHeader,
    ::testing::Values(
        GroupCase{"GS*HN*S*R*20240105*1230*1*X*004010X093", 0, true, 1, true},
        GroupCase{"GS*HN*S*R*20240105*1230*1*X*004010X093A1", 0, true, 1, true},
        GroupCase{"GS*HN*S*R*20240105*1230*1*X*005010X212", 0, true, 1, false},
        GroupCase{"GS*HN*S*R*20240105*1230*1*X*005010X212A1", 0, true, 1, false},
        GroupCase{"GS*HN*S*R*20240105*1230*1*X*005010X214", 0, true, 2, false},
        GroupCase{"GS*HN*S*R*20240105*1230*1*X*005010X214A1", 0, true, 2, false},
        GroupCase{"GS*HN*S*R*20240105*1230*1*X*005010X222", 0, true, 0, false},
        GroupCase{"GS*HC*S*R*20240105*1230*1*X*005010X212", 0, false, 0, false},
        GroupCase{"GS*HN*S*R*20240229*123059*1*X*005010X212", 0, true, 1, false},
        GroupCase{"GS*HN*S*R*20000229*0000*1*X*005010X212", 0, true, 1, false},
        GroupCase{"GS*HN*S*R*20230229*1230*1*X*005010X212", 12, true, 1, false},
        GroupCase{"GS*HN*S*R*19000229*1230*1*X*005010X212", 12, true, 1, false},
        GroupCase{"GS*HN*S*R*20231131*1230*1*X*005010X212", 12, true, 1, false},
        GroupCase{"GS*HN*S*R*20231301*1230*1*X*005010X212", 12, true, 1, false},
        GroupCase{"GS*HN*S*R*2023111*1230*1*X*005010X212", 12, true, 1, false},
        GroupCase{"GS*HN*S*R*2023A101*1230*1*X*005010X212", 12, true, 1, false},
        GroupCase{"GS*HN*S*R*20231101*1260*1*X*005010X212", 12, true, 1, false},
        GroupCase{"GS*HN*S*R*20231101*2400*1*X*005010X212", 12, true, 1, false},
        GroupCase{"GS*HN*S*R*20231101*123*1*X*005010X212", 12, true, 1, false},
        GroupCase{"ST*277*0001", 12, false, 0, false}));

TEST_F(ReaderTest, GroupValuesAreStoredWithTheTimeCutToFourCharacters) {
    status::OpenInputText(run, "in.277", Isa() + "GS*HN*SENDER*RECEIVER*20240105*123059*77*X*005010X212~");
    bool found = false;
    ASSERT_EQ(status::ReadInterchangeHeader(run, true, found), 0);
    ASSERT_EQ(status::ReadSegment(run), 0);
    bool accepted = false;
    ASSERT_EQ(status::CheckGroupHeader(run, accepted), 0);
    const auto& v = run.EnvelopeValues;
    EXPECT_EQ(v.GS02, "SENDER");
    EXPECT_EQ(v.GS03, "RECEIVER");
    EXPECT_EQ(v.GS04, "20240105");
    EXPECT_EQ(v.GS05, "1230");
    EXPECT_EQ(v.GS06, "77");
    EXPECT_EQ(v.GS08, "005010X212");
}

struct BeginningCase {
    // The kind a GS header would have left behind; the text has no GS, so the test sets it by
    // hand.
    int kind_before;
    std::string bht;
    bool accepted;
    int kind_after;
};

void PrintTo(const BeginningCase& c, std::ostream* os) { *os << "kind " << c.kind_before << " " << c.bht; }

class BeginningSegment : public ReaderTest, public ::testing::WithParamInterface<BeginningCase> {};

TEST_P(BeginningSegment, AcceptsByKind) {
    const auto& c = GetParam();
    status::OpenInputText(run, "in.277", Isa() + c.bht + "~");
    bool found = false;
    ASSERT_EQ(status::ReadInterchangeHeader(run, true, found), 0);
    ASSERT_EQ(status::ReadSegment(run), 0);
    // Set just before the check, after the reads, so that nothing but CheckBeginningSegment can
    // change it.
    run.TransactionKind = c.kind_before;
    bool accepted = false;
    // Returns 0 in every case of the table: an unwanted BHT is no error, and the refusal shows in
    // accepted alone.
    EXPECT_EQ(status::CheckBeginningSegment(run, accepted), 0);
    EXPECT_EQ(accepted, c.accepted) << c.bht;
    EXPECT_EQ(run.TransactionKind, c.kind_after) << c.bht;
}

// Kind 1 wants 0010, 08 and DG; kind 2 wants 0085, 08 and TH. A purpose other than 08, or the
// values of the other kind, refuse the set and leave the kind alone. "NO" moves kind 1 to 3 and
// "RQ" moves kind 2 to 4, and these stay: under 3 or 4 even a BHT that would otherwise fit is
// refused. Kind 0 accepts nothing.
INSTANTIATE_TEST_SUITE_P(Reader, BeginningSegment,
                         ::testing::Values(BeginningCase{1, "BHT*0010*08*X*20240105*1230*DG", true, 1},
                                           BeginningCase{2, "BHT*0085*08*X*20240105*1230*TH", true, 2},
                                           BeginningCase{1, "BHT*0085*08*X*20240105*1230*TH", false, 1},
                                           BeginningCase{2, "BHT*0010*08*X*20240105*1230*DG", false, 2},
                                           BeginningCase{1, "BHT*0010*06*X*20240105*1230*DG", false, 1},
                                           BeginningCase{1, "BHT*0010*08*X*20240105*1230*NO", false, 3},
                                           BeginningCase{2, "BHT*0010*08*X*20240105*1230*RQ", false, 4},
                                           BeginningCase{3, "BHT*0010*08*X*20240105*1230*DG", false, 3},
                                           BeginningCase{4, "BHT*0085*08*X*20240105*1230*TH", false, 4},
                                           BeginningCase{0, "BHT*0010*08*X*20240105*1230*DG", false, 0}));

TEST_F(ReaderTest, HeaderChecksRejectTheWrongSegment) {
    status::OpenInputText(run, "in.277", Isa() + "HL*1~");
    bool found = false;
    ASSERT_EQ(status::ReadInterchangeHeader(run, true, found), 0);
    ASSERT_EQ(status::ReadSegment(run), 0);
    // Starts as true so that the last check can show it was cleared.
    bool accepted = true;
    EXPECT_EQ(status::CheckTransactionHeader(run, accepted), 12);
    EXPECT_EQ(run.PendingMessage, "Input file 'in.277' is not a valid ANSI-277 file (invalid or missing ST segment)");
    EXPECT_EQ(status::CheckBeginningSegment(run, accepted), 12);
    // The second failure replaces the pending message of the first instead of adding to it.
    EXPECT_EQ(run.PendingMessage, "Input file 'in.277' is not a valid ANSI-277 file (invalid or missing BHT segment)");
    EXPECT_FALSE(accepted);
}

TEST_F(ReaderTest, TransactionHeaderAcceptsOnly277) {
    status::OpenInputText(run, "in.277", Isa() + "ST*277*0042~ST*276*0043~");
    bool found = false;
    ASSERT_EQ(status::ReadInterchangeHeader(run, true, found), 0);
    bool accepted = false;
    ASSERT_EQ(status::ReadSegment(run), 0);
    EXPECT_EQ(status::CheckTransactionHeader(run, accepted), 0);
    EXPECT_TRUE(accepted);
    ASSERT_EQ(status::ReadSegment(run), 0);
    EXPECT_EQ(status::CheckTransactionHeader(run, accepted), 0);
    EXPECT_FALSE(accepted);
    // Still the number of the first set: the refused 276 did not store its 0043.
    EXPECT_EQ(run.EnvelopeValues.ST02, "0042");
}

struct SkipCase {
    std::string target;
    std::string segments;  // after the current segment "HL"
    // Identifier of the segment that is current afterwards, which need not be the target.
    std::string stops_at;
};

void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.target << " over " << c.segments; }

class SkipToTest : public ReaderTest, public ::testing::WithParamInterface<SkipCase> {};

// SkipTo returns 0 for an enclosing trailer too, so a caller has to look at CurrentSegment to
// learn whether the target was reached.
TEST_P(SkipToTest, StopsAtTheTargetOrAnEnclosingTrailer) {
    const auto& c = GetParam();
    status::OpenInputText(run, "in.277", Isa() + "HL*1~" + c.segments);
    bool found = false;
    ASSERT_EQ(status::ReadInterchangeHeader(run, true, found), 0);
    ASSERT_EQ(status::ReadSegment(run), 0);
    EXPECT_EQ(status::SkipTo(run, c.target), 0);
    EXPECT_EQ(run.CurrentSegment.Element(0), c.stops_at) << c.target << " over " << c.segments;
}

// The current segment counts: looking for "HL" while on an HL reads nothing. A search for SE stops
// early at GE, GT, IEA or ISA, and one for GE stops at IEA. What does not enclose the target is
// passed: GE is found beyond a GT, and IEA beyond an ISA.
INSTANTIATE_TEST_SUITE_P(Reader, SkipToTest,
                         ::testing::Values(SkipCase{"HL", "SE~", "HL"}, SkipCase{"SE", "NM1~TRN~SE~GE~", "SE"},
                                           SkipCase{"SE", "NM1~GE~SE~", "GE"}, SkipCase{"SE", "NM1~GT~SE~", "GT"},
                                           SkipCase{"SE", "NM1~IEA~SE~", "IEA"}, SkipCase{"SE", "NM1~ISA~SE~", "ISA"},
                                           SkipCase{"GE", "SE~GE~", "GE"}, SkipCase{"GE", "SE~IEA~GE~", "IEA"},
                                           SkipCase{"GE", "SE~GT~GE~", "GE"}, SkipCase{"IEA", "GE~ISA~IEA~", "IEA"}));

TEST_F(ReaderTest, SkipToFailsWhenTheInputRunsOut) {
    for (const char* target : {"SE", "GE", "IEA"}) {
        // Opened anew for each target, since the previous round used up the input.
        status::OpenInputText(run, "in.277", Isa() + "HL*1~NM1~TRN~");
        bool found = false;
        ASSERT_EQ(status::ReadInterchangeHeader(run, true, found), 0);
        ASSERT_EQ(status::ReadSegment(run), 0);
        EXPECT_EQ(status::SkipTo(run, target), 28) << target;
        // The failed read at the end leaves the last complete segment in place.
        EXPECT_EQ(run.CurrentSegment.Element(0), "TRN");
        EXPECT_EQ(run.PendingMessage, "Input file 'in.277' ended prematurely");
    }
}

TEST_F(ReaderTest, SkipToPassesReaderFailuresOn) {
    status::OpenInputText(run, "in.277", Isa() + "HL*1~NM1*A~SE*1");
    bool found = false;
    ASSERT_EQ(status::ReadInterchangeHeader(run, true, found), 0);
    ASSERT_EQ(status::ReadSegment(run), 0);
    // The target's identifier is there, but without a terminator the SE is not a complete segment,
    // so the read fails before SkipTo can compare it.
    EXPECT_EQ(status::SkipTo(run, "SE"), 28);
}

// The envelope walk over whole files.
TEST_F(ReaderTest, WalkVisitsEveryEnvelopeAndSkipsWhatIsNotA277) {
    // One information source, receiver, provider and patient level, each an HL with its NM1, and
    // under the patient one trace "T1" with one status. It is used in both 277 sets, so each
    // yields one unit.
    const std::string claim =
        "HL*1**20*1~NM1*PR*2*PAYER*****PI*1~HL*2*1*21*1~NM1*41*2*RCV*****46*2~HL*3*2*19*1~NM1*1P*2*PROV*****XX*3~"
        "HL*4*3*22*0~NM1*IL*1*DOE*JOHN****MI*4~TRN*2*T1~STC*A1:20*20240105*WQ*1~";
    const std::string text =
        Isa() +
        // A group of another functional identifier is skipped whole.
        "GS*HC*S*R*20240105*1230*1*X*005010X222~ST*837*1~BHT*0019~SE*3*1~GE*1*1~"
        // A 277 group: a 276 set is skipped, then a 277 set.
        "GS*HN*S*R*20240105*1230*2*X*005010X212~ST*276*1~BHT*0010~SE*3*1~ST*277*2~BHT*0010*08*1*20240105*1230*DG~" +
        claim + "SE*9*2~GE*2*2~IEA*2*000000905~\r\n" + Isa() +
        "GS*HN*S*R*20240105*1230*3*X*005010X212~ST*277*3~BHT*0010*08*1*20240105*1230*DG~" + claim +
        "SE*9*3~GE*1*3~IEA*1*000000905~\r\n";
    status::OpenInputText(run, "in.277", text);
    statustest::UnitCollector collector(run, false);
    EXPECT_EQ(status::WalkEnvelopes(run, collector), 0);
    // Skipped parts leave no events: the first interchange has two groups but one GS and GE pair,
    // and two sets in the second group but one SE. The line breaks after each IEA do not disturb
    // the walk either.
    EXPECT_EQ(collector.events,
              (std::vector<std::string>{"ISA", "GS", "SE", "GE", "IEA", "ISA", "GS", "SE", "GE", "IEA", "EOF"}));
    EXPECT_EQ(collector.transactions, 2);
    ASSERT_EQ(collector.Loaded().size(), 2u);
    EXPECT_EQ(collector.Loaded()[0].claim_trace, "T1");
    // Counts the skipped "HC" group along with the two "HN" groups.
    EXPECT_EQ(run.Input.GroupsRead, 3);
}

TEST_F(ReaderTest, ANotificationSetIsSkippedAndSoIsEveryLaterSetOfItsGroup) {
    const std::string claim =
        "HL*1**20*1~NM1*PR*2*PAYER~HL*2*1*21*1~NM1*41*2*RCV~HL*3*2*19*1~NM1*1P*2*PROV~"
        "HL*4*3*22*0~NM1*IL*1*DOE~TRN*2*T1~STC*A1:20~";
    // The "NO" in the first BHT moves the kind from 1 to 3, so set 2 is refused although its own
    // BHT is in order. The next GS classifies afresh, back to kind 1, and set 3 is taken.
    const std::string text = Isa('*', 'U', ':', '~', "00401") +
                             "GS*HN*S*R*20240105*1230*2*X*004010X093~"
                             "ST*277*1~BHT*0010*08*1*20240105*1230*NO~" + claim + "SE*9*1~"
                             "ST*277*2~BHT*0010*08*1*20240105*1230*DG~" + claim + "SE*9*2~GE*2*2~"
                             "GS*HN*S*R*20240105*1230*3*X*004010X093~"
                             "ST*277*3~BHT*0010*08*1*20240105*1230*DG~" + claim + "SE*9*3~GE*1*3~IEA*2*000000905~";
    status::OpenInputText(run, "in.277", text);
    statustest::UnitCollector collector(run, false);
    EXPECT_EQ(status::WalkEnvelopes(run, collector), 0);
    EXPECT_EQ(collector.transactions, 1);  // only the set of the second group
    EXPECT_EQ(run.EnvelopeValues.ST02, "3");
    EXPECT_EQ(run.TransactionKind, 1);
}

TEST_F(ReaderTest, AHeaderErrorEndsTheWalkWithTheEnclosingEnds) {
    const std::string text = Isa() + "GS*HN*S*R*20231131*1230*2*X*005010X212~ST*277*1~SE*1*1~GE*1*2~IEA*1*1~";
    status::OpenInputText(run, "in.277", text);
    statustest::UnitCollector collector(run, false);
    EXPECT_EQ(status::WalkEnvelopes(run, collector), 12);
    // The GS failed its check before the group was opened, so there is no GS event and no GE to
    // match. The interchange was open and still gets its IEA, and the EOF comes last.
    EXPECT_EQ(collector.events, (std::vector<std::string>{"ISA", "IEA", "EOF"}));
    EXPECT_EQ(run.PendingMessage, "Input file 'in.277' is not a valid ANSI-277 file (invalid GS segment date/time)");

    // A skipped set without its SE: the skip stops at the GE, and the
    // segment after it is no set header.
    status::OpenInputText(run, "in.277", Isa() + "GS*HN*S*R*20240105*1230*2*X*005010X212~ST*276*1~BHT~GE*1*2~IEA*1*1~");
    // A second collector keeps the events of the first walk out of the comparison.
    statustest::UnitCollector second(run, false);
    EXPECT_EQ(status::WalkEnvelopes(run, second), 12);
    // Here the GS was accepted before the error, so the group is closed as well, from the inside
    // out: GE, IEA, EOF.
    EXPECT_EQ(second.events, (std::vector<std::string>{"ISA", "GS", "GE", "IEA", "EOF"}));
    EXPECT_EQ(run.PendingMessage, "Input file 'in.277' is not a valid ANSI-277 file (invalid or missing ST segment)");
}

TEST_F(ReaderTest, AFileThatIsNotX12StopsAtTheFirstInterchange) {
    status::OpenInputText(run, "notes.txt", "Dear provider,\r\nplease find...\r\n");
    statustest::UnitCollector collector(run, false);
    EXPECT_EQ(status::WalkEnvelopes(run, collector), 12);
    // No interchange was opened, so no ISA or IEA appears; the EOF is reported even so.
    EXPECT_EQ(collector.events, (std::vector<std::string>{"EOF"}));
    EXPECT_EQ(run.PendingMessage, "Input file 'notes.txt' is not a valid ANSI-277 file (missing ISA segment)");
}

TEST_F(ReaderTest, OpeningResetsTheCountersAndAMissingFileRaises) {
    // Non-zero beforehand, so the zeros below can only come from opening the file.
    run.Input.SegmentsRead = 9;
    run.UnitCounters.Units = 4;
    testsupport::write_file(dir / "a.277", Isa() + "GS*HN~");
    status::OpenInput(run, "a.277");  // relative to the working directory
    EXPECT_EQ(run.Input.SegmentsRead, 0);
    EXPECT_EQ(run.UnitCounters.Units, 0);
    EXPECT_EQ(run.Input.Name, "a.277");
    // A file that cannot be read raises an exception, unlike bad content, which comes back as a
    // code with a pending message.
    EXPECT_THROW(status::OpenInput(run, "missing.277"), status::InputReadError);
    EXPECT_THROW(status::OpenInput(run, dir.path().string()), status::InputReadError);  // a directory
}

}  // namespace
