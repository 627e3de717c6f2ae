// SPDX-License-Identifier: Apache-2.0
// Loops 2430 (line adjudication) and 2440 (form identification) end to end: a
// claim built from a description is converted and, for every service line,
// its LX and the segments of these loops (SVD, CAS, DTP "573", AMT "EAF", LQ,
// FRM) are compared with the expected file, one segment per line.
#include <string>

#include <gtest/gtest.h>

#include "prof/line_adjudication.h"
#include "tests/prof/conversion_fixture.h"

namespace {

// LX and the 2430/2440 segments of every service line (from each LX up to the
// next HL or SE), one per line.
std::string adjudication_and_form_segments(const std::string& x12) {
    std::string out;
    bool in_lines = false;
    for (const std::string& segment : proftest::split_segments(x12)) {
        const std::string id = proftest::segment_id(segment);
        if (id == "LX") in_lines = true;
        else if (id == "HL" || id == "SE") in_lines = false;
        if (!in_lines) continue;
        const bool keep = id == "LX" || id == "SVD" || id == "CAS" || id == "LQ" || id == "FRM" ||
                          segment.rfind("DTP*573*", 0) == 0 || segment.rfind("AMT*EAF*", 0) == 0;
        if (keep) out += segment + "~\n";
    }
    return out;
}

using Case = proftest::DataCase;

class LineAdjudicationAndForms : public ::testing::TestWithParam<Case> {};

TEST_P(LineAdjudicationAndForms, WritesLoops2430And2440OfEveryLine) {
    proftest::expect_data_case(GetParam(), "dates_header.txt", adjudication_and_form_segments);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineAdjudicationAndForms,
    ::testing::Values(
        // Two payers, CAS continuation after six triplets, zero quantities,
        // FC2 records of another line, an empty payer ending the loops, the
        // 004010 qualifier swap; forms 01.02A, 48403 from GX0-20, 03.02 and
        // an unknown one.
        Case{"line2430_4010_professional", "004010", false},
        // Four modifiers with a description, every group code, exactly six
        // triplets, AMT "EAF"; forms 01.02A as read, 484.03 from GX0, the
        // zero conditions of 10.02A, choices and numbers of 06.03B.
        Case{"line2430_5010_professional", "005010", false},
        // "AD" as the dental default qualifier, the dental DTP/AMT lists, a
        // form on a dental line.
        Case{"line2430_5010_dental", "005010", true}),
    proftest::DataCaseName());

TEST(FormIdentifier, KeepsTheLettersAndDigitsOfTheFirstSixCharacters) {
    EXPECT_EQ(prof::normalize_form_identifier("01.02A"), "0102A");
    EXPECT_EQ(prof::normalize_form_identifier("484.03"), "48403");
    EXPECT_EQ(prof::normalize_form_identifier("1.2.3.4.5"), "123");
    EXPECT_EQ(prof::normalize_form_identifier(""), "");
}

TEST(FormIdentifier, MatchesTheFirstFiveCharactersOfAKnownForm) {
    struct { const char* normalized; int form; } cases[] = {
        {"0102A", 0}, {"0102B", 1}, {"0302", 4}, {"1003", 19}, {"48403", 20},
        // At most five characters are compared: a sixth does not matter, but
        // a four-character form matches only itself.
        {"0102AX", 0}, {"03021", -1}, {"030", -1}, {"9999", -1}, {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(prof::find_form(c.normalized), c.form) << c.normalized;
}

}  // namespace
