// SPDX-License-Identifier: Apache-2.0
// The driver's decisions end to end: which payer the subscriber loop
// describes, when envelopes close and open (file trailer 99, batch trailer
// 95, 20-36, a change of 01-42), when a new billing provider level opens.
// Each case compares the skeleton of the output: the envelope segments, the
// HL levels and the SBR, NM1, N3 and N4 segments of the header loops (the
// loops before each claim's CLM), SE01 masked as "#" because the count
// depends on the claim content.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/inst/inst_fixture.h"

namespace {

using insttest::convert_description;
using insttest::fill;
using insttest::segment_id;
using insttest::segments_per_line;
using insttest::split_segments;
using insttest::strip_line_ends;
using insttest::structure_problems;
using insttest::test_data;

std::string skeleton(const std::string& x12) {
    static const std::vector<std::string> kKept = {"ISA", "GS", "ST", "BHT", "HL", "SBR", "NM1", "N3", "N4",
                                                   "SE",  "GE", "IEA"};
    std::string out;
    bool in_claim = false;  // from CLM up to the next HL or SE
    for (const std::string& segment : split_segments(x12)) {
        std::string id = segment_id(segment);
        if (id == "CLM") in_claim = true;
        if (id == "HL" || id == "SE") in_claim = false;
        if (in_claim) continue;
        bool kept = false;
        for (const std::string& k : kKept) kept = kept || id == k;
        if (!kept) continue;
        if (id == "SE") {
            std::size_t control = segment.rfind('*');
            out += "SE*#" + segment.substr(control) + "~";
        } else {
            out += segment + "~";
        }
    }
    return out;
}

struct Case {
    const char* description;  // tests/inst/data/<description>.txt
    std::vector<std::pair<std::string, std::string>> fill;
    const char* expected;     // tests/inst/data/<expected>.837
};

class Driver : public ::testing::TestWithParam<Case> {};

TEST_P(Driver, OpensAndClosesLoopsAndEnvelopes) {
    const Case& c = GetParam();
    insttest::Conversion result =
        convert_description(fill(test_data(std::string(c.description) + ".txt"), c.fill));
    ASSERT_EQ(result.exit_code, 0) << result.error_message;
    EXPECT_EQ(structure_problems(result.output), "") << segments_per_line(result.output);
    EXPECT_EQ(skeleton(result.output), strip_line_ends(test_data(std::string(c.expected) + ".837")))
        << segments_per_line(result.output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Driver,
    ::testing::Values(
        // The primary payer: the second of two, the first of none, the first
        // marked of three; the subscriber's and payer's addresses with it.
        Case{"driver_payers", {{"VERSION", "004010A1"}}, "driver_payers_4010"},
        Case{"driver_payers", {{"VERSION", "005010"}}, "driver_payers_5010"},
        // File trailer 99: 01-32 closes the interchange, 01-33 the group.
        Case{"driver_files", {{"VERSION", "005010"}, {"CLOSE32", "Y"}, {"CLOSE33", "N"}},
             "driver_files_interchange_5010"},
        Case{"driver_files", {{"VERSION", "004010A1"}, {"CLOSE32", "N"}, {"CLOSE33", "Y"}},
             "driver_files_group_4010"},
        // Batch trailer 95 with 01-34, and a second batch's provider.
        Case{"driver_batches",
             {{"VERSION", "004010A1"}, {"CLOSE34", "Y"}, {"NPI2", "1234567893"}, {"NAME2", "VALLEY CLINIC"}},
             "driver_batches_group_4010"},
        Case{"driver_batches",
             {{"VERSION", "005010"}, {"CLOSE34", "N"}, {"NPI2", "1987654320"}, {"NAME2", "HILLSIDE CLINIC"}},
             "driver_batches_provider_changed_5010"},
        Case{"driver_batches",
             {{"VERSION", "005010"}, {"CLOSE34", "N"}, {"NPI2", "1234567893"}, {"NAME2", "VALLEY CLINIC"}},
             "driver_batches_same_provider_5010"},
        // 20-36 "Y" on every claim.
        Case{"driver_sets", {{"VERSION", "004010A1"}}, "driver_sets_4010"},
        Case{"driver_sets", {{"VERSION", "005010"}}, "driver_sets_5010"},
        // 01-42 changing from file to file.
        Case{"driver_versions", {}, "driver_versions"}),
    [](const auto& info) { return std::string(info.param.expected); });

}  // namespace
