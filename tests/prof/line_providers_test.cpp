// SPDX-License-Identifier: Apache-2.0
// Drug identification (loop 2410) and the line provider loops 2420A-2420H end
// to end: a TRANS.DAT built from a description is converted and, claim by
// claim and line by line, the segments of these loops are compared with the
// expected file, for 004010 and 005010.
#include <string>

#include <gtest/gtest.h>

#include "tests/prof/conversion_fixture.h"

namespace {

using proftest::segment_id;
using proftest::split_segments;

bool one_of(const std::string& id, std::initializer_list<const char*> ids) {
    for (const char* candidate : ids) {
        if (id == candidate) return true;
    }
    return false;
}

// Every claim as "CLM*<CLM01>", then every service line as its LX followed by
// the segments of loops 2410 and 2420: LIN, CTP, NM1, PRV, N3, N4, PER, and
// the REF segments that follow the line's first LIN or NM1 (the line's own
// references come before them). One segment per line.
std::string line_loop_segments(const std::string& x12) {
    std::string out;
    bool in_line = false, in_loops = false;
    for (const std::string& segment : split_segments(x12)) {
        std::string id = segment_id(segment);
        if (id == "CLM") {
            std::string rest = segment.substr(4);
            out += "CLM*" + rest.substr(0, rest.find('*')) + "~\n";
            in_line = false;
        } else if (id == "LX") {
            out += segment + "~\n";
            in_line = true;
            in_loops = false;
        } else if (id == "HL" || id == "SE") {
            in_line = false;
        } else if (in_line) {
            if (id == "LIN" || id == "NM1") in_loops = true;
            if (one_of(id, {"LIN", "CTP", "NM1", "PRV", "N3", "N4", "PER"}) || (id == "REF" && in_loops)) {
                out += segment + "~\n";
            }
        }
    }
    return out;
}

struct Case {
    const char* description;  // tests/prof/data/<description>.txt
    const char* version;      // AA0-50
    bool dental;
    const char* expected;     // tests/prof/data/<expected>.837
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.expected; }

class LineProviderLoops : public ::testing::TestWithParam<Case> {};

TEST_P(LineProviderLoops, WritesTheLoops2410And2420OfEveryLine) {
    const Case& c = GetParam();
    proftest::expect_converted_segments("line2420_header.txt", c.version, c.dental,
                                        std::string(c.description) + ".txt", std::string(c.expected) + ".837",
                                        line_loop_segments);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineProviderLoops,
    ::testing::Values(
        // LIN, CTP and REF: default qualifiers, the unit price of 004010,
        // drug code qualifiers other than "N4" only with an addenda.
        Case{"line2410_drug", "004010", false, "line2410_drug_4010"},
        Case{"line2410_drug", "005010", false, "line2410_drug_5010"},
        Case{"line2410_drug", "005010A1", false, "line2410_drug_5010A1"},
        // 2420A against the claim's rendering provider (forced, another one,
        // the line RNDL record, no identifier); ordering and referring
        // providers against the rendering provider in force.
        Case{"line2420_rendering", "004010", false, "line2420_rendering_4010"},
        Case{"line2420_rendering", "005010", false, "line2420_rendering_5010"},
        // 2420D and 2420F against the claim's supervising and referring
        // providers; dental claims write only the 005010 supervising one.
        Case{"line2420_people", "004010", false, "line2420_people_professional_4010"},
        Case{"line2420_people", "005010", false, "line2420_people_professional_5010"},
        Case{"line2420_people", "004010", true, "line2420_people_dental_4010"},
        Case{"line2420_people", "005010", true, "line2420_people_dental_5010"},
        // 2420B entity types and PS1; 2420C entity codes, the billing and
        // claim facility comparisons, the REF limit and qualifiers.
        Case{"line2420_facility", "004010", false, "line2420_facility_4010"},
        Case{"line2420_facility", "005010", false, "line2420_facility_5010"},
        // 2420G and 2420H against the claim's locations; 2420C on an
        // ambulance claim.
        Case{"line2420_ambulance", "004010", false, "line2420_ambulance_4010"},
        Case{"line2420_ambulance", "005010", false, "line2420_ambulance_5010"}),
    [](const auto& info) { return std::string(info.param.expected); });

}  // namespace
