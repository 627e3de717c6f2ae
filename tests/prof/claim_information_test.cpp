// SPDX-License-Identifier: Apache-2.0
// Loop 2300 claim information: CLM with its composites, the 004010 dental
// DTP "330", PWK, CN1, K3 and NTE (end to end), and the shared claim DTP,
// AMT and REF writers with their dental lists, empty-date rules, explicit
// zero amount and identifier widths (called directly).
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "emc/emc_spec.h"
#include "emc/record_builder.h"
#include "platform/clock.h"
#include "prof/claim_information.h"
#include "prof/run_context.h"
#include "tests/prof/conversion_fixture.h"
#include "tests/support/test_files.h"

namespace {

// Every claim's CLM and the loop 2300 segments these writers own: PWK, CN1,
// K3, NTE and DTP "330", one per line.
std::string claim_information(const std::string& x12) {
    return proftest::loop_2300_segments(x12, [](const std::string& segment) {
        std::string id = proftest::segment_id(segment);
        return id == "CLM" || id == "PWK" || id == "CN1" || id == "K3" || id == "NTE" ||
               segment.rfind("DTP*330*", 0) == 0;
    });
}

using Case = proftest::DataCase;

class ClaimInformation : public ::testing::TestWithParam<Case> {};

TEST_P(ClaimInformation, WritesTheClaimSegments) {
    proftest::expect_data_case(GetParam(), "subscriber_header.txt", claim_information);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClaimInformation,
                         ::testing::Values(Case{"claim_5010_professional", "005010", false},
                                           Case{"claim_4010_professional", "004010", false},
                                           Case{"claim_4010_dental", "004010", true},
                                           Case{"claim_5010_dental", "005010", true}),
                         proftest::DataCaseName());

// ---- The shared claim writers, called directly --------------------------

enum class Kind { Professional4010, Professional5010, Dental4010, Dental5010 };

// One claim read into a run whose patient record suppresses the 304 and 452
// dates (CA0-49, CA0-53); the writers' output is read back from the stream.
class ClaimWriters : public ::testing::Test {
protected:
    void SetUp() override {
        spec_.load_text(testsupport::read_file(std::string(SOURCE_DATA_DIR) + "/emcsp301.dat"));
        const char* claim =
            "AA0\n  50 = 005010\nBA0\n  3 = 100\nCA0\n  3 = PAT1\n  49 = Y\n  53 = Y\n";
        input_.str(emc::build_trans_dat(spec_, claim).bytes);
        run_ = std::make_unique<prof::ProfRun>(input_, output_, spec_, x12out::Delimiters{}, clock_);
        ASSERT_EQ(run_->emc.read_EMC_claim(input_), 0);
    }
    prof::ProfRun& run(Kind kind) {
        run_->version.Is5010 = kind == Kind::Professional5010 || kind == Kind::Dental5010;
        run_->version.IsDental = kind == Kind::Dental4010 || kind == Kind::Dental5010;
        output_.str("");
        return *run_;
    }
    std::string written() const { return output_.str(); }

    emc::EmcSpec spec_{emc::Dialect::Professional};
    std::istringstream input_;
    std::ostringstream output_;
    platform::FixedClock clock_{proftest::kYear, proftest::kMonth, proftest::kDay, proftest::kHour,
                                proftest::kMinute};
    std::unique_ptr<prof::ProfRun> run_;
};

// What CLM leaves for the later loops of the claim: the claim-level provider
// slots and the facility address start empty, the place of service and the
// special program flag are this claim's, whatever the previous claim left.
TEST_F(ClaimWriters, ClmStartsEveryClaimWithoutThePreviousClaimsProviders) {
    prof::ProfRun& r = run(Kind::Professional5010);
    for (auto& slot : r.claim.claim_slots) {
        slot.name = "PREVIOUS";
        slot.first_name = "PAT";
        slot.primary_identifier = "1234567893";
        slot.primary_qualifier = "XX";
        slot.secondary[0] = {"G2ID", "G2"};
    }
    r.claim.claim_provider_address.line1 = "1 OLD RD";
    r.claim.claim_provider_address.city = "OLDTOWN";
    r.claim.claim_provider_address.postal_code = "12345";
    r.claim.claim_place_of_service = "11";
    r.claim.special_program_rejected = true;

    prof::CLM_2300(r);

    // No service line, no total and no claim record: CA0-3, an empty place
    // of service, "B", frequency "1", CLM06 "N" and the 005010 release "Y".
    EXPECT_EQ(written(), "CLM*PAT1****>B>1*N***Y~");
    for (const auto& slot : r.claim.claim_slots) {
        EXPECT_EQ(slot.name, "");
        EXPECT_EQ(slot.first_name, "");
        EXPECT_EQ(slot.primary_identifier, "");
        EXPECT_EQ(slot.primary_qualifier, "");
        EXPECT_EQ(slot.secondary[0].identifier, "");
        EXPECT_EQ(slot.secondary[0].qualifier, "");
    }
    EXPECT_EQ(r.claim.claim_provider_address.line1, "");
    EXPECT_EQ(r.claim.claim_provider_address.city, "");
    EXPECT_EQ(r.claim.claim_provider_address.postal_code, "");
    EXPECT_EQ(r.claim.claim_place_of_service, "");
    EXPECT_FALSE(r.claim.special_program_rejected);
}

struct DateCase {
    Kind kind;
    const char* qualifier;
    const char* format;
    const char* value;
    const char* expected;  // "" when nothing is written
};

TEST_F(ClaimWriters, DatesDropEmptyZeroSuppressedAndNonDentalQualifiers) {
    const DateCase cases[] = {
        {Kind::Professional5010, "472", "D8", "20261201", "DTP*472*D8*20261201~"},
        {Kind::Professional5010, "472", "D8", "00000000", ""},
        {Kind::Professional5010, "472", "D8", "2026120", ""},
        {Kind::Professional5010, "472", "D8", "", ""},
        {Kind::Professional5010, "314", "RD8", "20261101-20261105", "DTP*314*RD8*20261101-20261105~"},
        {Kind::Professional5010, "314", "RD8", "00000000-00000000", ""},
        {Kind::Professional4010, "439", "DT", "202611011401", "DTP*439*DT*202611011401~"},
        {Kind::Professional4010, "439", "DT", "000000000001", ""},
        {Kind::Professional4010, "434", "RD6", "261101-261105", "DTP*434*RD6*261101-261105~"},
        {Kind::Professional4010, "434", "RD6", "000000-000000", ""},
        {Kind::Professional5010, "738", "TM", "1430", "DTP*738*TM*1430~"},
        {Kind::Professional5010, "738", "TM", "9900", ""},
        {Kind::Professional5010, "738", "TM", "00", ""},
        // Suppressed by the patient record: 304 (CA0-49) and 452 (CA0-53);
        // 453, 454 and 455 are not suppressed on this claim.
        {Kind::Professional5010, "304", "D8", "20261201", ""},
        {Kind::Dental5010, "452", "D8", "20261201", ""},
        {Kind::Professional5010, "454", "D8", "20261201", "DTP*454*D8*20261201~"},
        // Dental lists: 435 and 096 only in 004010.
        {Kind::Dental4010, "435", "D8", "20261201", "DTP*435*D8*20261201~"},
        {Kind::Dental5010, "435", "D8", "20261201", ""},
        {Kind::Dental5010, "472", "D8", "20261201", "DTP*472*D8*20261201~"},
        {Kind::Dental4010, "454", "D8", "20261201", ""},
    };
    for (const auto& c : cases) {
        bool wrote = prof::DTP_2300(run(c.kind), c.qualifier, c.format, c.value);
        EXPECT_EQ(written(), c.expected) << c.qualifier << " " << c.format << " " << c.value;
        EXPECT_EQ(wrote, *c.expected != '\0') << c.qualifier << " " << c.value;
    }
}

struct ValueCase {
    Kind kind;
    const char* qualifier;
    const char* value;
    const char* expected;
};

TEST_F(ClaimWriters, AmountsZeroMeansNoneAndZIsAnExplicitZero) {
    const ValueCase cases[] = {
        {Kind::Professional5010, "F5", "12.5", "AMT*F5*12.5~"},
        {Kind::Professional5010, "F5", "0", ""},
        {Kind::Professional5010, "F5", "Z", "AMT*F5*0~"},
        {Kind::Professional5010, "F5", "", ""},
        {Kind::Professional4010, "NE", "-3", "AMT*NE*-3~"},
        {Kind::Dental4010, "NE", "5", ""},
        {Kind::Dental5010, "D", "5", "AMT*D*5~"},
        {Kind::Dental5010, "EAF", "Z", "AMT*EAF*0~"},
    };
    for (const auto& c : cases) {
        prof::AMT_2300(run(c.kind), c.qualifier, c.value);
        EXPECT_EQ(written(), c.expected) << c.qualifier << " " << c.value;
    }
}

TEST_F(ClaimWriters, ReferencesAreCutPerVersionAndFilteredInDentalFiles) {
    const std::string long_id = "  ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const ValueCase cases[] = {
        {Kind::Professional5010, "EI", "123456789", "REF*EI*123456789~"},
        {Kind::Professional5010, "EI", "0", ""},
        {Kind::Professional5010, "EI", "", ""},
        {Kind::Dental5010, "EI", "123456789", ""},
        {Kind::Dental4010, "G3", "PREDET1", "REF*G3*PREDET1~"},
        // Cut to 30 / 50, then trimmed.
        {Kind::Professional4010, "9F", long_id.c_str(), "REF*9F*ABCDEFGHIJKLMNOPQRSTUVWXYZ01~"},
        {Kind::Professional5010, "9F", long_id.c_str(),
         "REF*9F*ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKL~"},
    };
    for (const auto& c : cases) {
        prof::REF_2300(run(c.kind), c.qualifier, c.value);
        EXPECT_EQ(written(), c.expected) << c.qualifier << " " << c.value;
    }
}

TEST_F(ClaimWriters, PayerReferencesCarryTheOtherPayerIn005010Only) {
    prof::REF_2300_ID(run(Kind::Professional5010), "9F", "REFERRAL1", "PAYER2");
    EXPECT_EQ(written(), "REF*9F*REFERRAL1**2U>PAYER2~");
    prof::REF_2300_ID(run(Kind::Professional5010), "9F", "REFERRAL1", "");
    EXPECT_EQ(written(), "REF*9F*REFERRAL1~");
    prof::REF_2300_ID(run(Kind::Professional4010), "9F", "REFERRAL1", "PAYER2");
    EXPECT_EQ(written(), "REF*9F*REFERRAL1~");
    // No dental list here, but "0" is still no identifier.
    prof::REF_2300_ID(run(Kind::Dental5010), "EI", "123456789", "");
    EXPECT_EQ(written(), "REF*EI*123456789~");
    prof::REF_2300_ID(run(Kind::Dental5010), "EI", "0", "PAYER2");
    EXPECT_EQ(written(), "");
    // An empty reference number writes nothing, other payer or not.
    prof::REF_2300_ID(run(Kind::Professional5010), "9F", "  ", "PAYER2");
    EXPECT_EQ(written(), "");
}

}  // namespace
