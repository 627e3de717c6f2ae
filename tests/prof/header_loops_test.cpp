// The header loops of the 837: submitter and receiver (1000A, 1000B), billing
// provider (2000A, 2010AA) and pay-to provider (2010AB), end to end from
// TRANS.DAT. Each case compares the output from ISA up to the first 2000B HL
// (the first subscriber level) with an expected file.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/prof/conversion_fixture.h"

namespace {

using proftest::convert_description;
using proftest::segments_per_line;
using proftest::structure_problems;
using proftest::test_data;

// The segments from the start of the interchange up to (not including) the
// first HL whose level code is "22", one per line.
std::string up_to_first_subscriber(const std::string& x12) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t end; (end = x12.find('~', start)) != std::string::npos; start = end + 1) {
        std::string segment = x12.substr(start, end - start);
        if (segment.rfind("HL*", 0) == 0) {
            std::vector<std::string> elements;
            for (std::size_t p = 0, q; p != std::string::npos; p = q == std::string::npos ? q : q + 1) {
                q = segment.find('*', p);
                elements.push_back(segment.substr(p, q == std::string::npos ? q : q - p));
            }
            if (elements.size() > 3 && elements[3] == "22") break;
        }
        out += segment + "~\n";
    }
    return out;
}

struct Case {
    const char* description;  // tests/prof/data/<description>.txt
    const char* expected;     // tests/prof/data/<expected>.837
    std::vector<std::pair<std::string, std::string>> fill;  // placeholder -> value
};

class HeaderLoops : public ::testing::TestWithParam<Case> {};

TEST_P(HeaderLoops, WritesSubmitterReceiverBillingAndPayTo) {
    const Case& c = GetParam();
    std::string text = test_data(std::string(c.description) + ".txt");
    for (const auto& [placeholder, value] : c.fill) {
        std::size_t at = text.find(placeholder);
        ASSERT_NE(at, std::string::npos) << placeholder;
        text.replace(at, placeholder.size(), value);
    }
    auto result = convert_description(text + test_data("header_claim.txt"));
    ASSERT_EQ(result.exit_code, 0) << result.error_message;
    EXPECT_EQ(structure_problems(result.output), "");
    EXPECT_EQ(up_to_first_subscriber(result.output), test_data(std::string(c.expected) + ".837"))
        << segments_per_line(result.output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderLoops,
    ::testing::Values(
        Case{"header_4010_person", "header_4010_person", {}},
        Case{"header_4010_org", "header_4010_org", {{"{FORCE_PER}", ""}, {"{FORCE_PAY_TO}", ""}}},
        Case{"header_4010_org", "header_4010_org_forced", {{"{FORCE_PER}", "Y"}, {"{FORCE_PAY_TO}", "Y"}}},
        Case{"header_4010_dental", "header_4010_dental", {}},
        Case{"header_5010_org", "header_5010_org", {}},
        Case{"header_5010_dental", "header_5010_dental", {}}),
    [](const auto& info) { return std::string(info.param.expected); });

}  // namespace
