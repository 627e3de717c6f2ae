// Loops 2000B to 2010CA: the subscriber level with its payer and (004010)
// responsible party, and the patient level when the patient is not the
// subscriber, per X12 version, addenda and claim kind.
//
// Each case converts a whole TRANS.DAT and compares, for every claim, the
// segments from its subscriber HL (HL03 "22") up to its CLM, which are all
// written by these loops whatever the other loops of the file write.
#include <string>

#include <gtest/gtest.h>

#include "tests/prof/conversion_fixture.h"

namespace {

using proftest::convert_description;
using proftest::segments_per_line;
using proftest::structure_problems;
using proftest::test_data;

// The shared headers with the version and batch type filled in, then the claims.
std::string description(const std::string& version, bool dental, const std::string& claims) {
    return proftest::with_header("subscriber_header.txt", version, dental, claims);
}

// Every claim's segments from the subscriber HL up to (not including) CLM,
// one per line.
std::string subscriber_and_patient_loops(const std::string& x12) {
    std::string out;
    bool inside = false;
    for (const std::string& segment : proftest::split_segments(x12)) {
        std::string id = proftest::segment_id(segment);
        if (id == "HL") {
            std::size_t last = segment.rfind('*');
            std::size_t before = segment.rfind('*', last - 1);
            if (segment.compare(before + 1, last - before - 1, "22") == 0) inside = true;
        }
        if (id == "CLM" || id == "SE") inside = false;
        if (inside) out += segment + "~\n";
    }
    return out;
}

struct Case {
    const char* name;     // tests/prof/data/<name>.txt and <name>.837
    const char* version;  // AA0-50
    bool dental;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SubscriberPatient : public ::testing::TestWithParam<Case> {};

TEST_P(SubscriberPatient, WritesTheSubscriberPayerAndPatientLoops) {
    const Case& c = GetParam();
    auto result = convert_description(description(c.version, c.dental, test_data(std::string(c.name) + ".txt")));
    ASSERT_EQ(result.exit_code, 0) << result.error_message;
    EXPECT_EQ(structure_problems(result.output), "");
    EXPECT_EQ(subscriber_and_patient_loops(result.output), test_data(std::string(c.name) + ".837"))
        << segments_per_line(result.output);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubscriberPatient,
                         ::testing::Values(Case{"subscriber_5010_self", "005010", false},
                                           Case{"subscriber_5010_dependent", "005010", false},
                                           Case{"subscriber_5010_a1", "005010A1", false},
                                           Case{"subscriber_4010_professional", "004010", false},
                                           Case{"subscriber_4010_dental", "004010", true},
                                           Case{"subscriber_5010_dental", "005010A1", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
