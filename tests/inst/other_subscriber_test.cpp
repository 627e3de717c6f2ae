// SPDX-License-Identifier: Apache-2.0
// Loops 2320 and 2330 of the 837 Institutional: for every payer of a claim
// that is not the primary one, the other subscriber (SBR, CAS, AMT, DMG, OI,
// MIA, MOA), its name, address and references (2330A), the other payer's
// name, address, adjudication date and references (2330B), the 004010
// patient identifier (2330C) and the other payer's service facility.
//
// The cases compare every claim's segments from the first 2320 SBR up to
// its service lines or the next hierarchical loop.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/inst/inst_fixture.h"

namespace {

// The 2320/2330 loops of every claim, one segment per line.
std::string other_payer_loops(const std::string& x12) {
    std::string out;
    std::string previous;
    bool inside = false;
    for (const std::string& segment : insttest::split_segments(x12)) {
        std::string id = insttest::segment_id(segment);
        if (id == "LX" || id == "HL" || id == "SE") inside = false;
        // 2320 begins with an SBR that does not follow an HL (2000B's does).
        else if (id == "SBR" && previous != "HL") inside = true;
        if (inside) out += segment + "~\n";
        previous = id;
    }
    return out;
}

class OtherSubscriber : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(OtherSubscriber, WritesTheOtherPayerLoops) {
    const auto& [version, expected] = GetParam();
    insttest::expect_converted("payer2320_claim", version, expected, [](const std::string& x12) {
        return insttest::strip_line_ends(other_payer_loops(x12));
    });
}

INSTANTIATE_TEST_SUITE_P(Versions, OtherSubscriber,
                         ::testing::Values(std::pair{"004010", "payer2320_claim_4010.837"},
                                           std::pair{"005010", "payer2320_claim_5010.837"}),
                         [](const auto& info) { return "v" + info.param.first; });

// ---- Prior authorisation and referral numbers -----------------------------

struct PairCase {
    const char* name;
    const char* version;
    const char* qa; const char* va;  // pair A
    const char* qb; const char* vb;  // pair B
    const char* qc; const char* vc;  // pair C
    const char* references;          // the REF segments after the 2330B N4
};

class AuthorizationReferences : public ::testing::TestWithParam<PairCase> {};

TEST_P(AuthorizationReferences, KeepTheLimitOfEachVersion) {
    const PairCase& c = GetParam();
    std::string description = insttest::fill(insttest::test_data("payer2320_pairs.txt"),
                                             {{"VERSION", c.version},
                                              {"QA", c.qa}, {"VA", c.va},
                                              {"QB", c.qb}, {"VB", c.vb},
                                              {"QC", c.qc}, {"VC", c.vc}});
    insttest::Conversion result = insttest::convert_description(description);
    ASSERT_EQ(result.exit_code, 0) << result.error_message;
    EXPECT_EQ(insttest::structure_problems(result.output), "");
    const bool is_5010 = std::string(c.version) == "005010";
    // No N4 for the subscriber: a city and a postal code but neither state
    // nor country.
    std::string expected = std::string("SBR*S*01*******CI~\n") +
                           (is_5010 ? "" : "DMG*D8*17760704*U~\n") +
                           "NM1*IL*1*ROE*RICH****MI*M1~\n"
                           "N3*1 A ST~\n"
                           "NM1*PR*2*OTHER*****PI*OP1~\n" +
                           c.references;
    EXPECT_EQ(other_payer_loops(result.output), expected) << insttest::segments_per_line(result.output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AuthorizationReferences,
    ::testing::Values(
        // 004010: pairs B and C only while neither kind has been written.
        PairCase{"OnlyFirstOfBC4010", "004010", "", "", "G1", "X1", "9F", "X2", "REF*G1*X1~\n"},
        PairCase{"PairABlocksBC4010", "004010", "G1", "X0", "9F", "X2", "", "", "REF*G1*X0~\n"},
        // 005010: one of each kind.
        PairCase{"OneOfEachKind5010", "005010", "G1", "X0", "9F", "X2", "G1", "X3",
                 "REF*G1*X0~\nREF*9F*X2~\n"},
        PairCase{"SecondG1Left5010", "005010", "", "", "G1", "X1", "G1", "X2", "REF*G1*X1~\n"},
        // Pair A of another kind counts for nothing; an empty value is no REF.
        PairCase{"PairAOtherKind5010", "005010", "EI", "X0", "9F", "", "9F", "X3", "REF*9F*X3~\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
