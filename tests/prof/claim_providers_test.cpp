// SPDX-License-Identifier: Apache-2.0
// Claim-level provider loops 2310A-2310F: referring, rendering, purchased
// service, service facility, supervising provider and the 005010 ambulance
// locations. The cases compare, claim by claim, the segments between loop
// 2300 and the first other-payer or service-line segment, for 004010 and
// 005010, professional and dental.
#include <string>

#include <gtest/gtest.h>

#include "tests/prof/conversion_fixture.h"

namespace {

using proftest::segment_id;
using proftest::split_segments;

// Every claim as "CLM*<CLM01>" followed by its 2310 loops: the segments from
// the first NM1 after CLM up to the claim's first 2320 (SBR), 2400 (LX) or
// next claim (HL, SE).
std::string loop_2310_segments(const std::string& x12) {
    std::string out;
    bool in_claim = false, in_2310 = false;
    for (const std::string& segment : split_segments(x12)) {
        std::string id = segment_id(segment);
        if (id == "CLM") {
            std::string rest = segment.substr(4);
            out += "CLM*" + rest.substr(0, rest.find('*')) + "~\n";
            in_claim = true;
            in_2310 = false;
            continue;
        }
        if (!in_claim) continue;
        if (id == "SBR" || id == "LX" || id == "HL" || id == "SE") {
            in_claim = in_2310 = false;
            continue;
        }
        if (id == "NM1") in_2310 = true;
        if (in_2310) out += segment + "~\n";
    }
    return out;
}

struct Case {
    const char* description;  // tests/prof/data/provider2310_<description>.txt
    const char* version;      // AA0-50
    bool dental;
    const char* expected;     // tests/prof/data/provider2310_<expected>.837
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.expected; }

class ClaimProviderLoops : public ::testing::TestWithParam<Case> {};

TEST_P(ClaimProviderLoops, WritesThe2310LoopsOfEveryClaim) {
    const Case& c = GetParam();
    proftest::expect_converted_segments("provider2310_header.txt", c.version, c.dental,
                                        std::string("provider2310_") + c.description + ".txt",
                                        std::string("provider2310_") + c.expected + ".837", loop_2310_segments);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClaimProviderLoops,
    ::testing::Values(Case{"professional", "004010", false, "professional_4010"},
                      Case{"professional", "005010", false, "professional_5010"},
                      Case{"dental", "004010", true, "dental_4010"},
                      Case{"dental", "005010", true, "dental_5010"},
                      Case{"ambulance", "004010", false, "ambulance_4010"},
                      Case{"ambulance", "005010", false, "ambulance_5010"},
                      Case{"rendering", "004010", false, "rendering_4010"},
                      Case{"rendering", "005010", false, "rendering_5010"}),
    [](const auto& info) { return std::string(info.param.expected); });

}  // namespace
