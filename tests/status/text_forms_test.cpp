// SPDX-License-Identifier: Apache-2.0
#include "status/text_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using status::FormatDate;
using status::FormatMoney;
using status::FormatPersonName;
using status::FormatPhone;
using status::MoneyFormat;
using status::PadLeft;
using status::PadRight;
using status::WrapText;

struct MoneyCase {
    const char* label;
    const char* raw;
    const char* expected;
};

// The fixed form of a host without monetary conventions.
TEST(FormatMoneyTest, FixedUsDollarFormWithoutMonetaryLocale) {
    const MoneyFormat c_locale("C");
    EXPECT_FALSE(c_locale.uses_locale());
    const MoneyCase cases[] = {
        {"  Total Submitted Charges: ", "150.5", "  Total Submitted Charges: $150.50"},
        {"", "1234.56", "$1,234.56"},
        {"", "-1234.56", "-$1,234.56"},
        {"", "1234567.891", "$1,234,567.89"},
        {"", "100000", "$100,000.00"},
        {"", "999", "$999.00"},
        {"", "0", "$0.00"},
        {"", ".5", "$0.50"},
        {"", "7.", "$7.00"},
        // Four decimals to the nearest first, then two shown: halves go away from zero.
        {"", "0.005", "$0.01"},
        {"", "-0.005", "-$0.01"},
        {"", "-0.004", " $0.00"},
        {"", "1.00495", "  $1.01"},
        {"", "1.00494", "  $1.00"},
        // Right-aligned in a field as wide as the raw amount; never cut.
        {"X:", "000150.50", "X:  $150.50"},
        {"X:", "  12", "X:$12.00"},
        // Largest fixed-point amount, and one beyond it.
        {"", "922337203685477.5807", "$922,337,203,685,477.58"},
        {"", "-922337203685477.5807", "-$922,337,203,685,477.58"},
        // Not numbers: the label is dropped too.
        {"  Claim Payment Amt: ", "", ""},
        {"  Claim Payment Amt: ", "15O.00", ""},
        {"  Claim Payment Amt: ", "1e5", ""},
        {"  Claim Payment Amt: ", "1.2.3", ""},
        {"  Claim Payment Amt: ", "-", ""},
        {"  Claim Payment Amt: ", ".", ""},
        {"  Claim Payment Amt: ", "1,234.56", ""},
        {"  Claim Payment Amt: ", "922337203685477.5808", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatMoney(c.label, c.raw, c_locale), c.expected) << "raw '" << c.raw << "'";
    }
}

TEST(FormatMoneyTest, UnknownOrPosixLocaleFallsBackToFixedForm) {
    for (const char* name : {"POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
        const MoneyFormat format(name);
        EXPECT_FALSE(format.uses_locale()) << name;
        EXPECT_EQ(FormatMoney("", "-1234.5", format), "-$1,234.50") << name;
    }
}

TEST(FormatMoneyTest, UsEnglishHost) {
    const MoneyFormat us("en_US.UTF-8");
    // scripts/install-deps.sh makes the locale; without it this form goes untested.
    ASSERT_TRUE(us.uses_locale()) << "locale en_US.UTF-8 is not installed (scripts/install-deps.sh makes it)";
    const MoneyCase cases[] = {
        {"  Total Submitted Charges: ", "150.5", "  Total Submitted Charges: $150.50"},
        {"", "1234567.891", "$1,234,567.89"},
        {"", "-1234.56", "-$1,234.56"},
        {"", "0.005", "$0.01"},
        {"", "000150.50", "  $150.50"},
        {"", "922337203685477.5807", "$922,337,203,685,477.58"},
        {"Amt: ", "12X", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatMoney(c.label, c.raw, us), c.expected) << "raw '" << c.raw << "'";
    }
}

// The separators and the symbol are the locale's, not built in; the text is
// Windows-1252 like the rest of the report, so a UTF-8 locale's euro sign
// becomes the single byte 0x80 and the field width counts it once.
TEST(FormatMoneyTest, GermanHostUsesItsOwnConventions) {
    const MoneyFormat de("de_DE.UTF-8");
    // scripts/install-deps.sh makes the locale; without it this form goes untested.
    ASSERT_TRUE(de.uses_locale()) << "locale de_DE.UTF-8 is not installed (scripts/install-deps.sh makes it)";
    const std::string text = FormatMoney("", "1234.5", de);
    EXPECT_NE(text.find("1.234,50"), std::string::npos) << text;
    EXPECT_NE(text.find('\x80'), std::string::npos) << text;  // euro sign
    EXPECT_EQ(text.find("\xE2\x82\xAC"), std::string::npos) << text;
    for (const char c : text) EXPECT_NE(static_cast<unsigned char>(c) & 0xC0, 0xC0) << text;  // no UTF-8 lead byte

    // Right-aligned in a field as wide as the raw amount, counted in characters.
    const std::string bare = de.format_cents(123450);
    const std::string raw = std::string(bare.size() + 2 - 6, '0') + "1234.5";
    EXPECT_EQ(FormatMoney("Amt: ", raw, de), "Amt:   " + bare);
}

TEST(FormatDateTest, DatesAndRanges) {
    const std::pair<const char*, const char*> cases[] = {
        {"20230105", "01/05/2023"},
        {"20240229", "02/29/2024"},
        {"20000229", "02/29/2000"},
        {"20230105-20230110", "01/05/2023-01/10/2023"},
        // Second half not a date: the first date alone.
        {"20230105-20231310", "01/05/2023"},
        {"20230105-2023011X", "01/05/2023"},
        // Seventeen characters without a "-": the first date alone.
        {"20230105 20230110", "01/05/2023"},
        // Not valid calendar dates, or the wrong length: empty.
        {"20230229", ""},
        {"19000229", ""},
        {"20231301", ""},
        {"20230100", ""},
        {"20230431", ""},
        {"00000101", ""},
        {"2023O105", ""},
        {" 20230105", ""},
        {"2023010", ""},
        {"", ""},
        {"20230132-20230110", ""},
    };
    for (const auto& [raw, expected] : cases) {
        EXPECT_EQ(FormatDate(raw), expected) << "raw '" << raw << "'";
    }
}

TEST(FormatPhoneTest, DashedForms) {
    const std::pair<const char*, const char*> cases[] = {
        {"8005551212", "800-555-1212"},
        {"  8005551212 ", "800-555-1212"},
        {"5551212", "555-1212"},
        {"+1 800 555 1212 ", "+1 800 555 1212"},
        {"12345", "12345"},
        {"   ", ""},
    };
    for (const auto& [raw, expected] : cases) {
        EXPECT_EQ(FormatPhone(raw), expected) << "raw '" << raw << "'";
    }
}

TEST(FormatPersonNameTest, LastFirstMiddle) {
    struct Case {
        const char* last;
        const char* first;
        const char* middle;
        const char* expected;
    };
    const Case cases[] = {
        {"SMITH", "JOHN", "", "SMITH, JOHN"},
        {"SMITH", "JOHN", "Q", "SMITH, JOHN Q"},
        {" SMITH ", "  JOHN ", " Q ", "SMITH, JOHN Q"},
        {"SMITH", "", "Q", "SMITH"},
        {"SMITH", "   ", "", "SMITH"},
        {"", "JOHN", "", ", JOHN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatPersonName(c.last, c.first, c.middle), c.expected)
            << c.last << "/" << c.first << "/" << c.middle;
    }
}

TEST(PadTest, RightAndLeft) {
    EXPECT_EQ(PadRight("ABC", 5), "ABC  ");
    EXPECT_EQ(PadRight("ABCDEFG", 5), "ABCDE");
    EXPECT_EQ(PadRight("AB      ", 3), "AB ");
    EXPECT_EQ(PadRight("  A", 4), "  A ");  // leading blanks stay
    EXPECT_EQ(PadRight("", 2), "  ");
    EXPECT_EQ(PadLeft("A1", 4), "  A1");
    EXPECT_EQ(PadLeft(" A1  ", 4), "  A1");
    EXPECT_EQ(PadLeft("ABCDEF", 4), "ABCDEF");
    EXPECT_EQ(PadLeft("", 3), "   ");
}

TEST(WrapTextTest, BreaksAtTheLowestBreakInTheWindow) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"AAAA BBBB CCCC DDDD", 12, {"AAAA", "BBBB", "CCCC DDDD"}},
        {"AAA BBB CCC DDD", 12, {"AAA", "BBB CCC DDD"}},
        // A hyphen opens the next line.
        {"ABCDEFGH-IJKLMNOP", 12, {"ABCDEFGH", "-IJKLMNOP"}},
        // No break in the window: the first width-1 characters.
        {"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", 12, {"XXXXXXXXXXX", "XXXXXXXXXXX", "XXXXXXXX"}},
        // A break left of the window does not count.
        {"A BBBBBBBBBBBBBBB", 13, {"A BBBBBBBBBB", "BBBBB"}},
        // Exactly the width: one line; surrounding blanks are trimmed.
        {"  ABCDEFGHIJKL  ", 12, {"ABCDEFGHIJKL"}},
        {"", 61, {""}},
        {"     ", 61, {""}},
        // A rest that begins with its break character still moves on.
        {"AAAAAAAAAA BBBBBBBBBB CCC", 11, {"AAAAAAAAAA", "BBBBBBBBB", "B CCC"}},
        // Widths below the narrowest are raised to it.
        {"AAAAAAAAAA BBBBBBBBBB CCC", 3, {"AAAAAAAAAA", "BBBBBBBBB", "B CCC"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrapText(c.text, c.width), c.expected) << "'" << c.text << "' at " << c.width;
    }
}

TEST(WrapTextTest, AtMostTenLines) {
    // Twelve ten-letter words need twelve lines at width 12.
    std::string text;
    std::vector<std::string> words;
    for (char c = 'A'; c < 'A' + 12; ++c) {
        words.emplace_back(10, c);
        if (!text.empty()) text += ' ';
        text += words.back();
    }
    const auto lines = WrapText(text, 12);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front(), words[0]);
    EXPECT_EQ(lines.back(), words[9]);

    // Exactly ten lines' worth keeps its last line.
    text.resize(10 * 11 - 1);
    const auto ten = WrapText(text, 12);
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(ten.back(), words[9]);
}

TEST(WrapTextTest, ReportWidthKeepsWordsWhole) {
    const std::string text =
        "Acknowledgement/Receipt-The claim/encounter has been received. This does not mean that the claim has "
        "been accepted for adjudication.";
    const auto lines = WrapText(text, 61);
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(line.size(), 61u) << line;
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        if (!joined.empty() && line.front() != '-') joined += ' ';
        joined += line;
    }
    EXPECT_EQ(joined, text);
}

}  // namespace
