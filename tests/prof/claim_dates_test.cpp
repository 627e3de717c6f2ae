// SPDX-License-Identifier: Apache-2.0
// Loop 2300 claim dates, amounts and reference numbers: what the claim level
// takes from which EMC field, in which order, per X12 version and claim kind.
// The cases compare the claim's DTP, AMT and REF segments (everything
// between CLM and the first 2310/2320/2400 segment with those identifiers).
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "emc/emc_spec.h"
#include "emc/record_builder.h"
#include "platform/clock.h"
#include "prof/driver.h"
#include "prof/run_context.h"
#include "tests/prof/conversion_fixture.h"
#include "tests/support/test_files.h"

namespace {

using proftest::convert_description;
using proftest::segments_per_line;
using proftest::structure_problems;
using proftest::test_data;

// The shared headers with the version and batch type filled in, then the claims.
std::string description(const std::string& version, bool dental, const std::string& claims) {
    return proftest::with_header("dates_header.txt", version, dental, claims);
}

// The segments of every claim's loop 2300 after CLM whose identifiers are
// listed, one per line.
std::string loop_2300(const std::string& x12, const std::set<std::string>& ids) {
    return proftest::loop_2300_segments(x12, [&ids](const std::string& segment) {
        return ids.count(proftest::segment_id(segment)) > 0;
    });
}

const std::set<std::string> kDatesAmountsReferences = {"DTP", "AMT", "REF"};

using Case = proftest::DataCase;

class ClaimDatesReferences : public ::testing::TestWithParam<Case> {};

TEST_P(ClaimDatesReferences, WritesTheClaimSegmentsInOrder) {
    proftest::expect_data_case(GetParam(), "dates_header.txt",
                               [](const std::string& x12) { return loop_2300(x12, kDatesAmountsReferences); });
}

INSTANTIATE_TEST_SUITE_P(Cases, ClaimDatesReferences,
                         ::testing::Values(Case{"dates_5010_professional", "005010", false},
                                           Case{"dates_4010_professional", "004010", false},
                                           Case{"dates_5010_limits", "005010", false},
                                           Case{"dates_4010_dental", "004010", true},
                                           Case{"dates_5010_dental", "005010", true}),
                         proftest::DataCaseName());

// The values the service lines compare against, as the claim level left them
// after converting the first claim of a case.
struct Values {
    const char* name;
    const char* version;
    bool dental;
    prof::ClaimLevelValueSet expected;
};
void PrintTo(const Values& c, std::ostream* os) { *os << c.name; }

class ClaimLevelValues : public ::testing::TestWithParam<Values> {};

TEST_P(ClaimLevelValues, AreTheValuesPassedToTheClaimWriters) {
    const Values& c = GetParam();
    emc::EmcSpec spec(emc::Dialect::Professional);
    spec.load_text(testsupport::read_file(std::string(SOURCE_DATA_DIR) + "/emcsp301.dat"));
    emc::TransDatFile file =
        emc::build_trans_dat(spec, description(c.version, c.dental, test_data(std::string(c.name) + ".txt")));
    std::istringstream input(file.bytes);
    std::ostringstream output;
    platform::FixedClock clock(proftest::kYear, proftest::kMonth, proftest::kDay, proftest::kHour,
                               proftest::kMinute);
    prof::ProfRun run(input, output, spec, x12out::Delimiters{}, clock);
    ASSERT_EQ(run.emc.read_EMC_claim(input), 0);
    prof::convert_claim(run);

    const prof::ClaimLevelValueSet& v = run.ClaimLevelValues;
    const prof::ClaimLevelValueSet& e = c.expected;
    EXPECT_EQ(v.date_454, e.date_454);
    EXPECT_EQ(v.date_304, e.date_304);
    EXPECT_EQ(v.date_453, e.date_453);
    EXPECT_EQ(v.date_452, e.date_452);
    EXPECT_EQ(v.date_472, e.date_472);
    EXPECT_EQ(v.date_455, e.date_455);
    EXPECT_EQ(v.EW, e.EW);
    EXPECT_EQ(v.X4, e.X4);
}

// Fields: 454, 304, 453, 452, 472, 455, EW, X4. A suppressed or filtered
// segment still leaves its value (CA0-56 in dates_5010_limits, the dental
// filter for 304 in dates_4010_dental).
INSTANTIATE_TEST_SUITE_P(
    Cases, ClaimLevelValues,
    ::testing::Values(
        Values{"dates_5010_professional", "005010", false,
               {"20261110", "20261201", "", "", "", "", "MAMMO1", "CLIA000001"}},
        Values{"dates_4010_professional", "004010", false,
               {"20261105", "20261130", "20261021", "", "", "20261020", "MAMMO1", "X4LIST"}},
        Values{"dates_5010_limits", "005010", false, {"", "", "", "", "", "", "", "CLIALINE1"}},
        Values{"dates_4010_dental", "004010", true,
               {"", "20261120", "", "20261115", "20261201-20261203", "", "", ""}},
        Values{"dates_5010_dental", "005010", true, {"", "", "", "", "20261201", "", "", ""}}),
    proftest::DataCaseName());

}  // namespace

namespace {

// A claim with one or more lines: the given CA0 and EA0 fields, then the
// line records (each FA0 block with its children).
std::string small_claim(const std::string& ca0, const std::string& ea0, const std::string& lines) {
    return "CA0\n  3 = PAT200\n" + ca0 + "DA0\n  2 = 01\n  4 = P\n  17 = 18\nEA0\n" + ea0 + "EA1\n" + lines +
           "XA0\n  24 = 5000\nYA0\nZA0\n";
}

const char* const kLine1 = "FA0\n  2 = 01\n  5 = 20261201\n  7 = 11\n  9 = 99213\n  84 = 100\n  87 = 5000\n";
const char* const kLine2 = "FA0\n  2 = 02\n  5 = 20261202\n  7 = 11\n  9 = 99214\n  84 = 100\n  87 = 5000\n";
const char* const kDentalLine = "FA0\n  2 = 01\n  5 = 20261201\n  7 = 11\n  9 = D0120\n  84 = 100\n  87 = 5000\n";

// The branches of the date decisions that the whole cases above do not
// take: which of FB0-70 and GC0-5 gives the initial treatment date, which
// cause makes a claim an accident claim per version and claim kind, the
// accident date without an hour, the hospitalisation to-date alone, and
// the dental service date of a predetermination.
TEST(ClaimDateDecisions, BranchesPerVersionAndClaimKind) {
    const struct {
        const char* name;
        const char* version;
        bool dental;
        std::string claim;
        const char* dtp;  // the claim's DTP segments
    } cases[] = {
        {"initial treatment from the earlier FB0", "004010", false,
         small_claim("", "", std::string(kLine1) + "FB0\n  70 = 20261110\n" + kLine2 + "GC0\n  5 = 20261105\n"),
         "DTP*454*D8*20261110~\n"},
        {"004010 professional accident without an hour", "004010", false,
         small_claim("", "  7 = 20261101\n  9 = Y\n", kLine1), "DTP*439*D8*20261101~\n"},
        {"004010 professional employment is no accident claim", "004010", false,
         small_claim("", "  4 = Y\n  7 = 20261101\n  11 = 14\n", kLine1), ""},
        {"005010 another party's responsibility is no accident claim", "005010", false,
         small_claim("", "  7 = 20261101\n  9 = Y\n", kLine1), ""},
        {"004010 dental employment is an accident claim", "004010", true,
         small_claim("", "  4 = Y\n  7 = 20261101\n  11 = 14\n", kDentalLine), "DTP*439*D8*20261101~\n"},
        {"hospitalisation discharge date alone", "005010", false,
         small_claim("", "  19 = 20261105\n", kLine1), "DTP*361*D8*20261105~\n"},
        {"dental service date with an all-zero to-date", "005010", true,
         small_claim("  43 = 20261201\n  44 = 00000000\n", "", kDentalLine), "DTP*472*D8*20261201~\n"},
        {"no dental service date on a predetermination", "005010", true,
         small_claim("  43 = 20261201\n  44 = 20261203\n", "  62 = PB\n", kDentalLine), ""},
    };
    for (const auto& c : cases) {
        auto result = convert_description(description(c.version, c.dental, c.claim));
        ASSERT_EQ(result.exit_code, 0) << c.name << ": " << result.error_message;
        EXPECT_EQ(structure_problems(result.output), "") << c.name;
        EXPECT_EQ(loop_2300(result.output, {"DTP"}), c.dtp) << c.name << "\n" << segments_per_line(result.output);
    }
}

}  // namespace
