// SPDX-License-Identifier: Apache-2.0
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

using Case = proftest::DataCase;

class SubscriberPatient : public ::testing::TestWithParam<Case> {};

TEST_P(SubscriberPatient, WritesTheSubscriberPayerAndPatientLoops) {
    proftest::expect_data_case(GetParam(), "subscriber_header.txt", subscriber_and_patient_loops);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubscriberPatient,
                         ::testing::Values(Case{"subscriber_5010_self", "005010", false},
                                           Case{"subscriber_5010_dependent", "005010", false},
                                           Case{"subscriber_5010_a1", "005010A1", false},
                                           Case{"subscriber_4010_professional", "004010", false},
                                           Case{"subscriber_4010_dental", "004010", true},
                                           Case{"subscriber_5010_dental", "005010A1", true}),
                         proftest::DataCaseName());

}  // namespace
