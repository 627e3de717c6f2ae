// SPDX-License-Identifier: Apache-2.0
// Whole 837 Professional interchanges, ISA to IEA, converted from TRANS.DAT
// and compared segment by segment with expected files: a simple claim, a
// claim with several lines that repeat or differ from the claim's values, and
// two batches with a provider change, a patient loop and pay-to providers.
// Each description is converted as 004010X098A1 and as 005010X222A1.
#include <string>

#include <gtest/gtest.h>

#include "tests/prof/conversion_fixture.h"

namespace {

using proftest::convert_description;
using proftest::segments_per_line;
using proftest::strip_line_ends;
using proftest::structure_problems;
using proftest::test_data;

struct Case {
    const char* description;  // tests/prof/data/whole_<description>.txt
    const char* version;      // AA0-50
    const char* expected;     // tests/prof/data/whole_<expected>.837
};

class WholeClaim : public ::testing::TestWithParam<Case> {};

TEST_P(WholeClaim, WritesTheWholeInterchange) {
    const Case& c = GetParam();
    std::string text = test_data(std::string("whole_") + c.description + ".txt");
    const std::string placeholder = "{VERSION}";
    std::size_t at = text.find("= " + placeholder);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 2, placeholder.size(), c.version);

    auto result = convert_description(text);
    ASSERT_EQ(result.exit_code, 0) << result.error_message;
    EXPECT_EQ(structure_problems(result.output), "");
    std::string expected = test_data(std::string("whole_") + c.expected + ".837");
    EXPECT_EQ(result.output, strip_line_ends(expected))
        << "expected:\n" << expected << "written:\n" << segments_per_line(result.output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeClaim,
    ::testing::Values(Case{"simple", "004010A1", "simple_4010"},
                      Case{"simple", "005010A1", "simple_5010"},
                      Case{"lines", "004010A1", "lines_4010"},
                      Case{"lines", "005010A1", "lines_5010"},
                      Case{"batches", "004010A1", "batches_4010"},
                      Case{"batches", "005010A1", "batches_5010"}),
    [](const auto& info) { return std::string(info.param.expected); });

}  // namespace
