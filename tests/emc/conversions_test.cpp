// SPDX-License-Identifier: Apache-2.0
#include "emc/conversions.h"

#include <gtest/gtest.h>

namespace {

using namespace emc;

struct AmountCase {
    const char* text;
    int decimals;
    const char* expected;
};

void PrintTo(const AmountCase& c, std::ostream* os) { *os << "[" << c.text << "] d" << c.decimals; }

class ImpliedDecimal : public ::testing::TestWithParam<AmountCase> {};

TEST_P(ImpliedDecimal, Converts) {
    const auto& c = GetParam();
    EXPECT_EQ(implied_decimal(c.text, c.decimals), c.expected) << "\"" << c.text << "\" d=" << c.decimals;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImpliedDecimal,
    ::testing::Values(
        // Plain digit strings.
        AmountCase{"0001250", 2, "12.5"}, AmountCase{"0012500", 2, "125"}, AmountCase{"0000050", 2, ".5"},
        AmountCase{"0000000", 2, "0"}, AmountCase{"0001234", 0, "1234"}, AmountCase{"100000", 2, "1000"},
        AmountCase{"0010000", 3, "10"}, AmountCase{"0001005", 3, "1.005"},
        // Empty stays empty; blanks are zeros.
        AmountCase{"", 2, ""}, AmountCase{"     ", 2, "0"}, AmountCase{"  12 50", 2, "120.5"},
        // Zoned sign in the last character.
        AmountCase{"000125}", 2, "-12.5"}, AmountCase{"000125{", 2, "12.5"}, AmountCase{"000012A", 2, "1.21"},
        AmountCase{"000012I", 2, "1.29"}, AmountCase{"000012J", 2, "-1.21"}, AmountCase{"000012R", 2, "-1.29"},
        AmountCase{"000012r", 2, "-1.29"}, AmountCase{"000012b", 2, "1.22"},
        // Zoned sign in the first character.
        AmountCase{"J000000", 2, "-10000"}, AmountCase{"{000150", 2, "1.5"},
        // Single sign characters with no decimals.
        AmountCase{"{", 0, "0"}, AmountCase{"1}", 0, "-10"},
        // A negative zero is zero.
        AmountCase{"000000}", 2, "0"},
        // A plain minus is not a sign and is dropped.
        AmountCase{"-000125", 2, "1.25"},
        // Shorter than the decimals: padded with zeros on the left.
        AmountCase{"5", 2, ".05"}, AmountCase{"}", 3, "0"}));

TEST(Trim, TrimsBlanksAndControlCharacters) {
    EXPECT_EQ(trim_trailing_blanks("AB \t  "), "AB \t");
    EXPECT_EQ(trim_trailing("AB \t\r "), "AB");
    EXPECT_EQ(trim_leading("   "), "");
    EXPECT_EQ(trim_leading(" \tAB "), "AB ");
    EXPECT_EQ(trim_both("  SMITH  "), "SMITH");
    // Letters of the code page above 127 are text, not blanks.
    EXPECT_EQ(trim_both("JOS\xC9"), "JOS\xC9");
}

TEST(Cut, CutsThenTrims) {
    const std::string name60 = " ACME REGIONAL MEDICAL GROUP OF NORTH  EASTERN COUNTIES LLC  ";
    ASSERT_EQ(name60.size(), 61u);
    EXPECT_EQ(cut_to(name60, 35), name60.substr(0, 35));
    EXPECT_EQ(cut_and_trim(name60, 35), "ACME REGIONAL MEDICAL GROUP OF NOR");
    EXPECT_EQ(cut_and_trim("AB", 35), "AB");
    EXPECT_EQ(cut_to("ABC", 0), "");
}

TEST(SkipZeros, BothForms) {
    EXPECT_EQ(skip_zeros("0000"), "");
    EXPECT_EQ(skip_zeros_keep_one("0000"), "0");
    EXPECT_EQ(skip_zeros("00120"), "120");
    EXPECT_EQ(skip_zeros_keep_one("00120"), "120");
    EXPECT_EQ(skip_zeros(""), "");
    EXPECT_EQ(skip_zeros_keep_one(""), "");
}

TEST(NonzeroOrEmpty, OnlyZerosBlanksAndMinusAreEmpty) {
    EXPECT_EQ(nonzero_or_empty("000 -0"), "");
    EXPECT_EQ(nonzero_or_empty(""), "");
    EXPECT_EQ(nonzero_or_empty("00010"), "00010");
    EXPECT_EQ(nonzero_or_empty(" 0.0"), " 0.0");
}

TEST(DateRange, FormsRangesAndDropsZeroDates) {
    EXPECT_EQ(date_range("20120301", "20120315"), "20120301-20120315");
    EXPECT_EQ(date_range("20120301", "00000000"), "20120301");
    EXPECT_EQ(date_range("20120301", ""), "20120301");
    EXPECT_EQ(date_range("00000000", "20120315"), "");
    EXPECT_EQ(date_range("   ", "20120315"), "");
    // The from-date is cut to eight characters, the to-date is not.
    EXPECT_EQ(date_range(" 2012030199 ", " 2012031599"), "20120301-2012031599");
}

}  // namespace
