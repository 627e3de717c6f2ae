// SPDX-License-Identifier: Apache-2.0
// Service lines (loop 2400) end to end: a TRANS.DAT built from a description is
// converted and the loop 2400 segments of every claim (from each LX up to the
// next HL or SE) are compared with the expected file. The expected files hold
// only those segments, one per line.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/prof/conversion_fixture.h"

namespace {

// The segments of every loop 2400 of the interchange: from each "LX" segment
// up to (not including) the next "HL" or "SE" segment, each with its
// terminator.
std::string loop_2400_segments(const std::string& x12, char terminator = '~') {
    std::string out;
    bool in_lines = false;
    std::size_t start = 0;
    while (start < x12.size()) {
        std::size_t end = x12.find(terminator, start);
        if (end == std::string::npos) end = x12.size() - 1;
        std::string_view segment(x12.data() + start, end - start + 1);
        if (segment.substr(0, 3) == "LX*") in_lines = true;
        else if (segment.substr(0, 3) == "HL*" || segment.substr(0, 3) == "SE*") in_lines = false;
        if (in_lines) out += segment;
        start = end + 1;
    }
    return out;
}

struct LineCase {
    const char* name;
    const char* description;
    const char* expected;
};

class ServiceLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ServiceLines, WritesTheLoop2400SegmentsOfEveryLine) {
    const LineCase& c = GetParam();
    proftest::Conversion result = proftest::convert_description(proftest::test_data(c.description));
    ASSERT_EQ(result.exit_code, 0) << result.error_message;
    EXPECT_EQ(proftest::structure_problems(result.output), "");
    EXPECT_EQ(proftest::segments_per_line(loop_2400_segments(result.output)),
              proftest::test_data(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Claims, ServiceLines,
    ::testing::Values(
        // Three lines: repeated and changed 304, 9F and X4 values, the 9F force
        // flag, modifiers, minutes, units, ranges, notes and attachments.
        LineCase{"SeveralLines004010", "line_several_4010.txt", "line_several_4010.837"},
        // Component separator ":", the SV1 description, SV5, QTY, MEA, CN1,
        // PS1, the shared 9F/G1 limit, forced EW, X4 and 304.
        LineCase{"ClaimComparisons005010", "line_compare_5010.txt", "line_compare_5010.837"},
        // CR1, ambulance CRC and CR2 against the claim's records, with the
        // CR1 force flag; hospice, CMN and oxygen certificates.
        LineCase{"Certifications004010", "line_certifications_4010.txt", "line_certifications_4010.837"},
        // The same certifications in 005010: the ambulance byte ranges of this
        // version, CR1 without CR103, CRC code 12, QTY PT, CR3 and CRC 09 from
        // GX0 alone, eleven attachments, the 004010-only segments left out.
        LineCase{"Certifications005010", "line_certifications_5010.txt", "line_certifications_5010.837"},
        // Dental lines: the dental qualifier lists of DTP, REF and AMT, the
        // claim service and appliance dates, G3 limits, NTE, K3 and CN1 per
        // version, the 005010 conditions of the line service date.
        LineCase{"Dental004010", "line_dental_4010.txt", "line_dental_4010.837"},
        LineCase{"Dental005010", "line_dental_5010.txt", "line_dental_5010.837"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

}  // namespace
