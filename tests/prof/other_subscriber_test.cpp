// Loops 2320 and 2330A-C: for every other payer of a claim the other
// subscriber (SBR, CAS, AMT, DMG, OI, MOA), its name, address and references
// (2330A), the other payer's name, address, adjudication date and references
// (2330B) and the 004010 patient identifier (2330C), per X12 version and
// claim kind.
//
// Each case converts a whole TRANS.DAT and compares, for every claim, the
// segments from the first SBR after its CLM up to its first service line:
// the loops written by these writers whatever the other loops write.
#include <string>

#include <gtest/gtest.h>

#include "tests/prof/conversion_fixture.h"

namespace {

using proftest::convert_description;
using proftest::segments_per_line;
using proftest::structure_problems;
using proftest::test_data;

// The shared headers with the version and batch type filled in, then the claims.
std::string description(const std::string& version, bool dental, const std::string& claims) {
    return proftest::with_header("subscriber_header.txt", version, dental, claims);
}

// Every claim's other-payer loops, one segment per line: from the first SBR
// after the CLM (loop 2320) up to the LX of the first service line.
std::string other_payer_loops(const std::string& x12) {
    std::string out;
    bool after_claim = false;
    bool inside = false;
    for (const std::string& segment : proftest::split_segments(x12)) {
        std::string id = proftest::segment_id(segment);
        if (id == "CLM") after_claim = true;
        if (id == "LX" || id == "HL" || id == "SE") after_claim = inside = false;
        if (after_claim && id == "SBR") inside = true;
        if (inside) out += segment + "~\n";
    }
    return out;
}

struct Case {
    const char* name;     // tests/prof/data/<name>.txt and <name>.837
    const char* version;  // AA0-50
    bool dental;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OtherSubscriber : public ::testing::TestWithParam<Case> {};

TEST_P(OtherSubscriber, WritesTheOtherPayerLoops) {
    const Case& c = GetParam();
    auto result = convert_description(description(c.version, c.dental, test_data(std::string(c.name) + ".txt")));
    ASSERT_EQ(result.exit_code, 0) << result.error_message;
    EXPECT_EQ(structure_problems(result.output), "");
    EXPECT_EQ(other_payer_loops(result.output), test_data(std::string(c.name) + ".837"))
        << segments_per_line(result.output);
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherSubscriber,
                         ::testing::Values(Case{"payer2320_4010_professional", "004010", false},
                                           Case{"payer2320_5010_professional", "005010", false},
                                           Case{"payer2320_4010_dental", "004010", true},
                                           Case{"payer2320_5010_dental", "005010", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
