// SPDX-License-Identifier: Apache-2.0
// Dental claim segments end to end: DN1 and DN2 of loop 2300, the claim's
// assistant surgeon (2310D), SV3 and TOO of every service line and the line's
// assistant surgeon (2420B of the 837D). One description of four claims is
// converted as 004010, 005010 and 005010 with addenda A1; the cases compare
// the DN1, DN2, LX, SV3 and TOO segments and every assistant surgeon loop
// (NM1 "DD" with its PRV and REF), in output order.
#include <string>

#include <gtest/gtest.h>

#include "tests/prof/conversion_fixture.h"

namespace {

using proftest::segment_id;

// The dental segments of an interchange, one per line: DN1, DN2, LX, SV3,
// TOO, and each NM1 whose NM101 is "DD" with the PRV and REF segments that
// directly follow it.
std::string dental_segments(const std::string& x12) {
    std::string out;
    bool in_assistant_surgeon = false;
    for (const std::string& segment : proftest::split_segments(x12)) {
        std::string id = segment_id(segment);
        if (id == "NM1") in_assistant_surgeon = segment.compare(0, 7, "NM1*DD*") == 0;
        else if (id != "PRV" && id != "REF") in_assistant_surgeon = false;
        bool dental = id == "DN1" || id == "DN2" || id == "LX" || id == "SV3" || id == "TOO";
        if (dental || in_assistant_surgeon) out += segment + "~\n";
    }
    return out;
}

struct Case {
    const char* name;
    const char* version;   // AA0-50
    const char* expected;  // tests/prof/data/<expected>
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DentalClaims : public ::testing::TestWithParam<Case> {};

TEST_P(DentalClaims, WriteTheDentalSegmentsAndAssistantSurgeons) {
    const Case& c = GetParam();
    proftest::expect_converted_segments("dates_header.txt", c.version, true, "dental_claims.txt", c.expected,
                                        dental_segments);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, DentalClaims,
    ::testing::Values(
        // DN103 indicator, DN2 status "I" kept, one REF per assistant surgeon
        // and none for "1G", names cut to 35, no organisation line surgeon.
        Case{"Dental004010", "004010", "dental_4010.837"},
        // DN104 only without months, DN2 "I" skipped and DN206 "JP", four
        // claim REFs but six line REFs with REF04, the SV3 description and
        // diagnosis pointers, zero units left out, tax numbers not compared.
        Case{"Dental005010", "005010", "dental_5010.837"},
        // The A1 addenda: DN2 without DN203 to DN206.
        Case{"Dental005010A1", "005010A1", "dental_5010_a1.837"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
