// SPDX-License-Identifier: Apache-2.0
// Whole 837 Institutional interchanges, ISA to IEA, converted from TRANS.DAT
// and compared segment by segment with expected files: an inpatient claim
// (room and board on a 50 record, ancillary services on a 60, admission data,
// the primary payer's claim and line adjudication, attending and operating
// physicians) and an outpatient claim (HCPCS lines with modifiers on a 61
// record, a dependent patient, a secondary payer), each converted as
// 004010X096A1 and as 005010X223A2; and an outpatient drug claim with the less
// common loops and rules (pay-to provider, paperwork, notes, contract, payer
// reference pairs, code lists of every kind, claim providers of every role,
// service facility, 2410, 2420 and 2430 loops, MOA), converted as 004010X096
// and as 005010X223A1; and three small claims in two batches, a transaction
// set closed after the first claim and a billing provider change, converted
// as 004010X096 and as 005010X223.
#include <string>

#include <gtest/gtest.h>

#include "tests/inst/inst_fixture.h"

namespace {

using insttest::convert_description;
using insttest::fill;
using insttest::segments_per_line;
using insttest::strip_line_ends;
using insttest::structure_problems;
using insttest::test_data;

struct Case {
    const char* description;  // tests/inst/data/whole_<description>.txt
    const char* version;      // 01-42
    const char* expected;     // tests/inst/data/whole_<expected>.837
};

// The expected file as one segment per line, whatever its line ends.
std::string expected_lines(const std::string& name) {
    return segments_per_line(strip_line_ends(test_data(name)));
}

class WholeClaim : public ::testing::TestWithParam<Case> {};

TEST_P(WholeClaim, WritesTheWholeInterchange) {
    const Case& c = GetParam();
    std::string description = fill(test_data(std::string("whole_") + c.description + ".txt"), {{"VERSION", c.version}});
    insttest::Conversion result = convert_description(description);
    ASSERT_EQ(result.exit_code, 0) << result.error_message;
    EXPECT_EQ(structure_problems(result.output), "");
    // One segment per line on both sides, so that a difference shows as a
    // line diff.
    EXPECT_EQ(segments_per_line(result.output), expected_lines(std::string("whole_") + c.expected + ".837"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeClaim,
    ::testing::Values(Case{"inpatient", "004010A1", "inpatient_4010"},
                      Case{"inpatient", "005010A2", "inpatient_5010"},
                      Case{"outpatient", "004010A1", "outpatient_4010"},
                      Case{"outpatient", "005010A2", "outpatient_5010"},
                      Case{"features", "004010", "features_4010"},
                      Case{"features", "005010A1", "features_5010"},
                      Case{"batches", "004010", "batches_4010"},
                      Case{"batches", "005010", "batches_5010"}),
    [](const auto& info) { return std::string(info.param.expected); });

}  // namespace
