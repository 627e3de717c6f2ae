// SPDX-License-Identifier: Apache-2.0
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

using Case = proftest::DataCase;

class OtherSubscriber : public ::testing::TestWithParam<Case> {};

TEST_P(OtherSubscriber, WritesTheOtherPayerLoops) {
    proftest::expect_data_case(GetParam(), "subscriber_header.txt", other_payer_loops);
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherSubscriber,
                         ::testing::Values(Case{"payer2320_4010_professional", "004010", false},
                                           Case{"payer2320_5010_professional", "005010", false},
                                           Case{"payer2320_4010_dental", "004010", true},
                                           Case{"payer2320_5010_dental", "005010", true}),
                         proftest::DataCaseName());

}  // namespace
