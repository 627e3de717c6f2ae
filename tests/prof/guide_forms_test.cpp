// SPDX-License-Identifier: Apache-2.0
// Forms the 837 Professional guides do not allow, from input that holds
// everything they need: one claim converted end to end, the segment of each
// case compared and the whole interchange passed through the structure and
// guide checks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/prof/conversion_fixture.h"

namespace {

// A billing provider with a full address whose ZIP+4 is "0000".
const char* const kHeader =
    "AA0\n  2 = SUBMIT01\n  19 = 00301\n  50 = {VERSION}\n  57 = \"TEST SUBMITTER\"\n"
    "BA0\n  3 = 100\n  8 = E\n  35 = 123456789\n  49 = 1234567893\n  57 = \"TEST CLINIC\"\n"
    "BA1\n  10 = NY\n  11 = 123450000\n  36 = \"1 MAIN ST\"\n  38 = TOWN\n";

// The patient and the primary payer (without identifier).
const char* const kPatient = "CA0\n  3 = PAT1\n  8 = 19700101\n  9 = M\n";
const char* const kPayer = "DA0\n  2 = 01\n  4 = P\n  17 = 18\n  36 = DOE\n  37 = JOHN\n  40 = PAYER\n  44 = MEMBER1\n";

struct FormCase {
    const char* name;
    const char* version;
    std::string claim;                 // the claim's records, from CA0 on
    std::vector<std::string> present;  // segments written, with terminator
    std::vector<std::string> absent;   // texts that must not occur
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class GuideForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(GuideForms, WritesTheGuidesForm) {
    const FormCase& c = GetParam();
    // Every claim ends with its trailer.
    std::string description = std::string(kHeader) + c.claim + "XA0\nYA0\nZA0\n";
    description.replace(description.find("{VERSION}"), 9, c.version);
    proftest::Conversion result = proftest::convert_description(description);
    ASSERT_EQ(result.exit_code, 0) << result.error_message;
    const std::string out = proftest::segments_per_line(result.output);
    EXPECT_EQ(proftest::structure_problems(result.output), "") << out;
    for (const std::string& segment : c.present) {
        EXPECT_NE(result.output.find(segment), std::string::npos) << segment << "\n" << out;
    }
    for (const std::string& text : c.absent) {
        EXPECT_EQ(result.output.find(text), std::string::npos) << text << "\n" << out;
    }
}

const char* const kLine = "FA0\n  5 = 20261201\n  7 = 11\n  8 = 1\n  9 = 99213\n  84 = 100\n  87 = 5000\n";

// A claim of the patient and payer above with one claim record and one line.
std::string claim(const std::string& patient_fields = "", const std::string& claim_record = "EA0\n",
                  const std::string& line = kLine) {
    return kPatient + patient_fields + kPayer + claim_record + line;
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

const char* const kReferring =
    "EA0\nEA1\nEAL\n  2 = R1\n  4 = REFC\n  8 = DN\n  9 = 1\n  10 = REFERRER\n  11 = RITA\n"
    "EAM\n  2 = R1\n  6 = 1111111112\n  7 = XX\n"
    "EAM\n  2 = R1\n  6 = LOC1\n  7 = LU\n"
    "EAM\n  2 = R1\n  6 = LIC1\n  7 = 0B\n"
    "EAM\n  2 = R1\n  6 = UPIN1\n  7 = 1G\n"
    "EAM\n  2 = R1\n  6 = COM1\n  7 = G2\n"
    "EAM\n  2 = R1\n  6 = COM2\n  7 = G2\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, GuideForms,
    ::testing::Values(
        // NM108 goes with NM109: a payer without identifier has neither.
        FormCase{"payer_without_identifier", "004010", claim(), {"NM1*PR*2*PAYER~"}, {"*PI~"}},
        // DMG01 "D8" goes with a date: an other subscriber without one has no DMG.
        FormCase{"other_subscriber_without_birth_date", "004010",
                 claim("", "DA0\n  2 = 02\n  4 = I\n  7 = OP1\n  17 = 18\n  23 = F\n  36 = DOE\n  37 = JANE\n"
                           "  40 = OTHER\n  44 = MEMBER2\nEA0\n"),
                 {"SBR*S*18"}, {"DMG*D8**F"}},
        // CN101 is a two-digit code, at claim and at line level.
        FormCase{"contract_type_claim", "004010", claim("  33 = 2\n"), {"CN1*02~"}, {"CN1* 2"}},
        FormCase{"contract_type_line", "005010", claim("", "EA0\n", std::string(kLine) + "FB1\n  29 = 5\n"),
                 {"CN1*05~"}, {"CN1* 5"}},
        // CLM09 and OI06 in 005010: "N" (no release) is written "I".
        FormCase{"release_5010", "005010",
                 claim("", "DA0\n  2 = 02\n  4 = I\n  7 = OP1\n  17 = 18\n  36 = DOE\n  37 = JOHN\n  40 = OTHER\n"
                           "  44 = MEMBER2\nEA0\n  13 = N\n"),
                 {"*N***I~", "OI******I~"}, {}},
        // SV106 is not used in 005010; 004010 keeps it.
        FormCase{"sv106_5010", "005010", claim(), {"SV1*HC>99213*50*UN*1~"}, {}},
        FormCase{"sv106_4010", "004010", claim(), {"SV1*HC>99213*50*UN*1**1~"}, {}},
        // Ten line PWK in 005010, not eleven.
        FormCase{"line_paperwork_5010", "005010",
                 claim("", "EA0\n", kLine + repeated("JA6\n  5 = PWK\n  6 = OZ\n  7 = BM\n", 11)),
                 {repeated("PWK*OZ*BM~", 10)}, {repeated("PWK*OZ*BM~", 11)}},
        // The 005010 billing provider keeps its nine-digit ZIP code; 004010
        // cuts "0000".
        FormCase{"billing_zip_5010", "005010", claim(), {"N4*TOWN*NY*123450000~"}, {}},
        FormCase{"billing_zip_4010", "004010", claim(), {"N4*TOWN*NY*12345~"}, {}},
        // CR107/CR108 are not used; loop 2300 holds one NTE.
        FormCase{"ambulance_addresses", "005010",
                 claim("", "EA0\n", std::string(kLine) + "GA0\n  5 = 150\n  15 = A\n  17 = 12\n  18 = X\n  19 = Y\n"),
                 {"CR1*LB*150**A*DH*12~"}, {"*X*Y"}},
        FormCase{"claim_notes", "004010",
                 claim("", "EA0\nEA6\n  4 = NTE\n  8 = ADD\n  9 = \"NOTE ONE\"\nEA6\n  4 = NTE\n  8 = ADD\n"
                           "  9 = \"NOTE TWO\"\n"),
                 {"NTE*ADD*NOTE ONE~"}, {"NOTE TWO"}},
        // The 005010 referring provider: three REFs, no location number.
        FormCase{"referring_5010", "005010", claim("", kReferring),
                 {"NM1*DN*1*REFERRER*RITA****XX*1111111112~REF*0B*LIC1~REF*1G*UPIN1~REF*G2*COM1~"},
                 {"REF*LU", "REF*G2*COM2"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
