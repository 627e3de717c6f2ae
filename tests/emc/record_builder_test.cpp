// SPDX-License-Identifier: Apache-2.0
// RecordBuilder and the TRANS.DAT description: values placed by a small
// record specification, lines as the claim table reads them back.
#include "emc/record_builder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "emc/claim_table.h"
#include "emc/emc_spec.h"
#include "emc/record_types.h"

namespace {

using emc::Align;
using emc::RecordBuilder;

// A small layout: CA0 reaches past 320, FA0 stays short, AA0 has its raw
// header bytes.
const char kSpecText[] =
    "AA001000003A \r\n"
    "AA019243005N \r\n"
    "AA050330010A \r\n"
    "CA001000003A \r\n"
    "CA003005017A \r\n"
    "CA008058008D \r\n"
    "CA0343220182 \r\n"
    "CA064340003N \r\n"
    "FA001000003A \r\n"
    "FA002003002N \r\n"
    "FA005039008D \r\n"
    "FA0870500072 \r\n";

// Each row of the text gives the record identifier, two digits of field number, three of
// zero-based start, three of length and a type character: CA0343220182 puts CA0-34 at offset 322,
// 18 long, type 2. The tests count on what has no row, such as ZA0 and FA0-04, so adding rows can
// change their results.
emc::EmcSpec small_spec() {
    emc::EmcSpec spec(emc::Dialect::Professional);
    spec.load_text(kSpecText);
    return spec;
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The starting length is the end of the furthest described field, but at least 320. CA0 reaches
// 340 + 3 = 343, while the last field of FA0 ends at 50 + 7 = 57 and the line is still 320 long.
TEST(RecordBuilder, StartsAsIdentifierAndBlanksToTheFieldsReach) {
    auto spec = small_spec();
    RecordBuilder ca0(spec, emc::rt::CA0);
    EXPECT_EQ(ca0.identifier(), "CA0");
    EXPECT_EQ(ca0.line(), "CA0" + blanks(340));  // CA0-64 ends at 343
    RecordBuilder fa0(spec, emc::rt::FA0);
    EXPECT_EQ(fa0.line().size(), 320u);  // never shorter than an NSF record
    RecordBuilder undescribed(spec, emc::rt::ZA0);
    // Without any described field only the minimum applies: 3 identifier characters and 317 blanks
    // make 320.
    EXPECT_EQ(undescribed.line(), "ZA0" + blanks(317));
}

// By type, A and D values go left with blanks after them, and N and 2 values go right with zeros
// before them. An explicit Right fills with zeros even in a text field, so 42 in CA0-03 becomes
// fifteen zeros and 42.
TEST(RecordBuilder, PlacesValuesByTypeOrAsAsked) {
    auto spec = small_spec();
    struct Case {
        int field;
        const char* value;
        Align align;
        const char* placed;  // the field's bytes afterwards
        bool fits;
    };
    const Case cases[] = {
        {3, "PAT001", Align::ByType, "PAT001           ", true},
        {3, "PATIENT-CONTROL-NUMBER", Align::ByType, "PATIENT-CONTROL-N", false},
        {8, "20260114", Align::ByType, "20260114", true},
        {34, "12500", Align::ByType, "000000000000012500", true},
        {34, "1250}", Align::ByType, "00000000000001250}", true},  // zoned negative
        {34, "Z", Align::ByType, "Z                 ", true},     // explicit zero stays as text
        {34, "12500", Align::Left, "12500             ", true},
        {3, "42", Align::Right, "00000000000000042", true},
        {64, "7", Align::ByType, "007", true},
        {64, "12345", Align::ByType, "123", false},
    };
    for (const auto& c : cases) {
        // A new builder for each case, so no bytes placed by an earlier case can show up in a
        // later one.
        RecordBuilder ca0(spec, emc::rt::CA0);
        // A false result does not mean the value was refused: its leading characters are placed up
        // to the field's length, for numeric fields too, so 12345 in the three bytes of CA0-64
        // leaves 123.
        EXPECT_EQ(ca0.set(c.field, c.value, c.align), c.fits) << c.field << " " << c.value;
        const auto& f = spec.field(emc::rt::CA0, c.field);
        EXPECT_EQ(ca0.line().substr(f.start, f.length), c.placed) << c.field << " " << c.value;
        EXPECT_EQ(ca0.line().size(), 343u);
        EXPECT_EQ(ca0.line().substr(0, 3), "CA0");
    }
}

// Field 4 has no row for FA0, and 0 and 99 lie outside the field numbers 1 to 98; all three throw.
// Raw bytes need no described field and may lengthen the line.
TEST(RecordBuilder, RejectsUndescribedFieldsAndWritesRawBytesAnywhere) {
    auto spec = small_spec();
    RecordBuilder fa0(spec, emc::rt::FA0);
    EXPECT_THROW(fa0.set(4, "X"), std::invalid_argument);
    EXPECT_THROW(fa0.set(0, "X"), std::invalid_argument);
    EXPECT_THROW(fa0.set(99, "X"), std::invalid_argument);
    fa0.set_raw(330, "END");
    EXPECT_EQ(fa0.line().size(), 333u);
    // Writing at 330 on a 320-byte line fills the gap of 10 with blanks before the 3 bytes, which
    // gives 333.
    EXPECT_EQ(fa0.line().substr(320), blanks(10) + "END");
}

TEST(TransDatDescription, BuildsRecordsThatTheClaimTableReadsBack) {
    auto spec = small_spec();
    // Mixes what the parser must accept: a CR before a line end, a tab as indent, an empty line,
    // comments after values, and a raw offset. The offset is zero-based, so @318 = XY fills the
    // last two bytes of the 320-byte FA0 line.
    const std::string description =
        "# header\n"
        "AA0   # file header\n"
        "  19 = 00301\n"
        "  50 = 005010A1\n"
        "CA0\r\n"
        "  3 = \" PAT 01 \"   # quoted\n"
        "  8 = 20260114  # date of birth\n"
        "  34 = 12500\n"
        "\n"
        "FA0\n"
        "\t2 = 1\n"
        "  5 = 20260114\n"
        "  87 = 7500\n"
        "  @318 = XY\n";
    auto file = emc::build_trans_dat(spec, description);
    EXPECT_TRUE(file.warnings.empty());
    EXPECT_EQ(file.records, 3);

    std::string aa0 = "AA0" + blanks(337);
    aa0.replace(243, 5, "00301");
    aa0.replace(330, 10, "005010A1  ");
    std::string ca0 = "CA0" + blanks(340);
    // The quotes keep the blanks at both ends of the value, and the field is then filled up to its
    // 17 bytes.
    ca0.replace(5, 17, " PAT 01          ");
    ca0.replace(58, 8, "20260114");
    ca0.replace(322, 18, "000000000000012500");
    std::string fa0 = "FA001" + blanks(315);
    fa0.replace(39, 8, "20260114");
    fa0.replace(50, 7, "0007500");
    fa0.replace(318, 2, "XY");
    EXPECT_EQ(file.bytes, aa0 + "\r\n" + ca0 + "\r\n" + fa0 + "\r\n");

    emc::ClaimTable table(spec);
    std::istringstream in(file.bytes);
    ASSERT_EQ(table.read_EMC_claim(in), 0);
    EXPECT_EQ(table.field(emc::rt::AA0, 50), "005010A1");
    // The table gives fields back without their trailing blanks but keeps leading ones, so only
    // the first blank of the quoted value survives.
    EXPECT_EQ(table.field(emc::rt::CA0, 3), " PAT 01");
    EXPECT_EQ(table.field(emc::rt::CA0, 34), "000000000000012500");
    EXPECT_EQ(table.field(emc::rt::FA0, 87), "0007500");
    // The first read took all three records as one claim group, so the second finds the end of the
    // input.
    EXPECT_EQ(table.read_EMC_claim(in), -1);
}

// A # opens a comment only after a blank or tab, which is why UNIT#4 stays whole, and the blanks
// before the comment are dropped with it.
TEST(TransDatDescription, CommentsEndUnquotedValuesOnly) {
    auto spec = small_spec();
    struct Case {
        const char* line;
        const char* value;
    };
    const Case cases[] = {
        {"  3 = 12 OAK ST #4", "12 OAK ST"},
        {"  3 = \"12 OAK ST #4\" # quoted", "12 OAK ST #4"},
        {"  3 = UNIT#4", "UNIT#4"},
        {"  3 = # nothing", ""},
        {"  3 =<\tA1\t# tab", "A1"},
    };
    for (const auto& c : cases) {
        auto file = emc::build_trans_dat(spec, std::string("CA0\n") + c.line + "\n");
        // The subtraction is unsigned, so a value added to the cases must not exceed the 17 bytes
        // of CA0-03.
        std::string expected = std::string(c.value) + blanks(17 - std::string(c.value).size());
        EXPECT_EQ(file.bytes.substr(5, 17), expected) << c.line;
    }
}

// Lines count from 1, and the number is that of the faulty line itself, not of its record's line;
// for a repeated field it is the second occurrence.
TEST(TransDatDescription, ReportsFaultsWithTheirLineNumbers) {
    auto spec = small_spec();
    struct Case {
        const char* description;
        int line;
    };
    const Case cases[] = {
        {"  3 = X\n", 1},                     // field before any record
        {"AA0\nQQ9\n", 2},                    // unknown identifier
        {"AA0\nCA0 extra\n", 2},              // text after the identifier
        {"CA0\n  4 = X\n", 2},                // field not in the specification
        {"CA0\n  3 = A\n  3 = B\n", 3},       // same field twice
        {"CA0\n  3 X\n", 2},                  // no operator
        {"CA0\n  x3 = A\n", 2},               // not a field number
        {"CA0\n  99 = A\n", 2},               // outside 1-98
        {"CA0\n  3 = \"open\n", 2},           // unterminated quote
        {"CA0\n  @10 => 5\n", 2},             // raw bytes take '=' only
        {"CA0\n  3 = \"A\" B\n", 2},           // text after a quoted value
    };
    for (const auto& c : cases) {
        try {
            emc::build_trans_dat(spec, c.description);
            ADD_FAILURE() << "accepted: " << c.description;
        } catch (const emc::DescriptionError& e) {
            EXPECT_EQ(e.line(), c.line) << c.description << " -> " << e.what();
        }
    }
}

TEST(TransDatDescription, WarnsAboutCutValuesAndUnsoundFileShapes) {
    auto spec = small_spec();
    auto cut = emc::build_trans_dat(spec, "AA0\nCA0\n  3 = PATIENT-CONTROL-NUMBER\n");
    // The count is asserted, not just expected, because the next line indexes the first warning.
    ASSERT_EQ(cut.warnings.size(), 1u);
    EXPECT_EQ(cut.warnings[0], "line 3: CA0-3: value of 22 characters cut to 17");

    auto headless = emc::build_trans_dat(spec, "CA0\n");
    ASSERT_EQ(headless.warnings.size(), 1u);
    EXPECT_NE(headless.warnings[0].find("line 1:"), std::string::npos);

    // A later file header group longer than the first is stored over the batch.
    auto groups = emc::build_trans_dat(spec, "AA0\nBA0\nCA0\nAA0\nAA1\nAA1\nBA0\nCA0\n");
    ASSERT_EQ(groups.warnings.size(), 1u);
    EXPECT_EQ(groups.warnings[0].rfind("line 4:", 0), 0u);
    // Two header records in each group: a later group no longer than the first draws no warning.
    auto equal_groups = emc::build_trans_dat(spec, "AA0\nAA1\nCA0\nAA0\nAA1\nCA0\n");
    EXPECT_TRUE(equal_groups.warnings.empty());

    // Five bytes at offset 990 end at 995, one past the 994 that the line feed test takes as its
    // limit. The builder only warns and does not throw.
    auto too_long = emc::build_trans_dat(spec, "AA0\nCA0\n  @990 = 12345\n");
    ASSERT_EQ(too_long.warnings.size(), 1u);
    EXPECT_NE(too_long.warnings[0].find("995 characters"), std::string::npos);
}

}  // namespace
