// SPDX-License-Identifier: Apache-2.0
// Loop 2300 certifications and codes: CR1, CR2, the ambulance, homebound and
// EPSDT CRC segments and the HI diagnosis, anesthesia and condition codes.
// The cases compare the claim's CR1, CR2, CRC and HI segments (everything
// between CLM and the first 2310/2320/2400 segment with those identifiers).
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/prof/conversion_fixture.h"

namespace {

using proftest::convert_description;
using proftest::structure_problems;

// The shared headers with the version and batch type filled in, then the claims.
std::string description(const std::string& version, bool dental, const std::string& claims) {
    return proftest::with_header("dates_header.txt", version, dental, claims);
}

using proftest::segment_id;

// Segments of the output whose identifiers are listed, one per line. With
// claim_only, only those of loop 2300.
std::string segments(const std::string& x12, const std::set<std::string>& ids, bool claim_only = true) {
    auto listed = [&ids](const std::string& segment) { return ids.count(segment_id(segment)) > 0; };
    if (claim_only) return proftest::loop_2300_segments(x12, listed);
    std::string out;
    for (const std::string& segment : proftest::split_segments(x12)) {
        if (listed(segment)) out += segment + "~\n";
    }
    return out;
}

const std::set<std::string> kCertificationsAndCodes = {"CR1", "CR2", "CRC", "HI"};

// A one-line claim: the record blocks given for EA0 and the line's children.
std::string claim(const std::string& ca0, const std::string& ea0, const std::string& ea1,
                  const std::string& line_records) {
    return "CA0\n  3 = PAT100\n" + ca0 + "DA0\n  2 = 01\n  4 = P\n  17 = 18\nEA0\n" + ea0 + "EA1\n" + ea1 +
           "FA0\n  2 = 01\n  5 = 20261201\n  7 = 41\n  9 = A0428\n  84 = 100\n  87 = 5000\n" + line_records +
           "XA0\n  24 = 5000\nYA0\nZA0\n";
}

std::string converted(const std::string& text) {
    auto result = convert_description(text);
    EXPECT_EQ(result.exit_code, 0) << result.error_message;
    EXPECT_EQ(structure_problems(result.output), "");
    return result.output;
}

using Case = proftest::DataCase;

class ClaimCertificationsAndCodes : public ::testing::TestWithParam<Case> {};

TEST_P(ClaimCertificationsAndCodes, WritesTheClaimSegmentsInOrder) {
    proftest::expect_data_case(GetParam(), "dates_header.txt",
                               [](const std::string& x12) { return segments(x12, kCertificationsAndCodes); });
}

INSTANTIATE_TEST_SUITE_P(Cases, ClaimCertificationsAndCodes,
                         ::testing::Values(Case{"diag_4010_professional", "004010", false},
                                           Case{"diag_5010_professional", "005010", false},
                                           Case{"diag_5010_dental", "005010", true}),
                         proftest::DataCaseName());

// CR106: a trailing ".0" goes, an empty distance is "0", leading zeros go
// but one character stays.
TEST(ClaimAmbulanceTransport, DistanceForms) {
    const struct {
        const char* field;  // GA0-17 line of the description ("" leaves it empty)
        const char* cr106;
    } cases[] = {
        {"  17 = 05.0\n", "5"}, {"", "0"},  {"  17 = 0010\n", "10"}, {"  17 = .0\n", "0"},
        {"  17 = 12.5\n", "12.5"}, {"  17 = 0.0\n", "0"}, {"  17 = 0\n", "0"},
    };
    for (const auto& c : cases) {
        std::string x12 =
            converted(description("005010", false, claim("", "", "", std::string("GA0\n  15 = A\n") + c.field)));
        EXPECT_EQ(segments(x12, {"CR1"}), std::string("CR1****A*DH*") + c.cr106 + "~\n") << c.field;
    }
}

// How many diagnosis codes go out, with which qualifiers, when all twelve
// fields are filled.
TEST(ClaimDiagnosisCodes, LimitsAndQualifiersPerVersion) {
    std::string ea0;
    for (int field = 65; field <= 76; ++field) ea0 += "  " + std::to_string(field) + " = X" + std::to_string(field) + "\n";
    auto hi = [](const char* principal, const char* other, int count) {
        std::string out = std::string("HI*") + principal + ">X65";
        for (int field = 66; field < 65 + count; ++field) out += std::string("*") + other + ">X" + std::to_string(field);
        return out + "~\n";
    };
    const struct {
        const char* version;
        bool dental;
        const char* icd10;  // EA0-81
        std::string expected;
    } cases[] = {
        {"004010", false, "0", hi("BK", "BF", 8)},
        {"005010", false, "9", hi("BK", "BF", 12)},
        {"005010", false, "0", hi("ABK", "ABF", 12)},
        {"005010", true, "0", hi("ABK", "ABF", 4)},
        {"004010", true, "0", ""},
    };
    for (const auto& c : cases) {
        std::string x12 = converted(description(c.version, c.dental, claim("", ea0 + "  81 = " + c.icd10 + "\n", "", "")));
        EXPECT_EQ(segments(x12, {"HI"}), c.expected) << c.version << (c.dental ? " dental" : "") << " " << c.icd10;
    }
}

// The 005010 condition codes: the first field decides whether any are
// written; later ones that begin with "00" are passed over.
TEST(ClaimConditionCodes, FirstCodeOpensTheSegment) {
    std::string x12 = converted(
        description("005010", false, claim("", "", "  41 = 01\n  42 = 00\n  43 = 05\n  52 = 17\n", "")));
    EXPECT_EQ(segments(x12, {"HI"}), "HI*BG>01*BG>05*BG>17~\n");
}

// The patient record's flags suppress the claim's CR1, CR2 and ambulance
// CRC; the ambulance record stays chosen, so a second line whose ambulance
// data differ still writes its own CR1, and the first line (the claim's
// record) does not.
TEST(ClaimCertificationFlags, SuppressTheClaimSegmentsOnly) {
    std::string lines =
        "GA0\n  5 = 150\n  6 = Y\n  15 = A\n  17 = 10\nGC0\n  11 = A\n"
        "FA0\n  2 = 02\n  5 = 20261202\n  7 = 41\n  9 = A0428\n  84 = 100\n  87 = 5000\n"
        "GA0\n  5 = 200\n  6 = Y\n  15 = A\n  17 = 10\n";
    std::string written = converted(description("004010", false, claim("", "", "", lines)));
    EXPECT_EQ(segments(written, {"CR1", "CR2", "CRC"}),
              "CR1*LB*150**A*DH*10~\nCR2********A~\nCRC*07*Y*01~\n");

    std::string suppressed =
        converted(description("004010", false, claim("  46 = Y\n  47 = Y\n  48 = Y\n", "", "", lines)));
    EXPECT_EQ(segments(suppressed, {"CR1", "CR2", "CRC"}), "");
    EXPECT_EQ(segments(suppressed, {"LX", "CR1"}, false), "LX*1~\nLX*2~\nCR1*LB*200**A*DH*10~\n");
}

}  // namespace
