// SPDX-License-Identifier: Apache-2.0
// Loop 2310 of the 837 Institutional: the claim providers from the 80 names
// and 81 identifiers (primary identifier, attending taxonomy, secondary REFs
// per version, providers left out when they repeat the attending provider)
// and the service facility with its address and references, including the
// 005010 test against the billing provider.
//
// The cases compare, for every claim, the segments from its first 2310 NM1
// up to the other-payer, service-line or next hierarchical loop: the loops
// these writers produce whatever the other loops write.
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "emc/emc_spec.h"
#include "inst/driver.h"
#include "inst/run_context.h"
#include "platform/clock.h"
#include "tests/inst/inst_fixture.h"
#include "tests/support/test_files.h"
#include "x12out/delimiters.h"

namespace {

// The 2310 loops of every claim, one segment per line.
std::string claim_provider_loops(const std::string& x12) {
    static const std::set<std::string> kProviderCodes = {"NM1*71", "NM1*72", "NM1*73", "NM1*ZZ",
                                                         "NM1*82", "NM1*DN", "NM1*FA", "NM1*77"};
    std::string out;
    std::string previous;
    bool inside = false;
    for (const std::string& segment : insttest::split_segments(x12)) {
        std::string id = insttest::segment_id(segment);
        // 2320 begins with an SBR that does not follow an HL (2000B's does).
        bool other_payer = id == "SBR" && previous != "HL";
        if (id == "LX" || id == "HL" || id == "SE" || other_payer) inside = false;
        else if (!inside && kProviderCodes.count(segment.substr(0, 6)) != 0) inside = true;
        if (inside) out += segment + "~\n";
        previous = id;
    }
    return out;
}

class ClaimProviders : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(ClaimProviders, WritesTheClaimProviderLoops) {
    const auto& [version, expected] = GetParam();
    insttest::expect_converted("providers_claims", version, expected, [](const std::string& x12) {
        return insttest::strip_line_ends(claim_provider_loops(x12));
    });
}

INSTANTIATE_TEST_SUITE_P(Versions, ClaimProviders,
                         ::testing::Values(std::pair{"004010", "providers_claims_4010.837"},
                                           std::pair{"005010", "providers_claims_5010.837"}),
                         [](const auto& info) { return "v" + info.param.first; });

// ---- The service facility against the billing provider --------------------

// The billing provider of providers_facility.txt as its 2010AA loop
// remembers it (name 11-2, NPI 10-53, street 11-3/11-4, city 11-5, state
// 10-15, postal code 10-16).
inst::BillingProviderState facility_billing_provider() {
    inst::BillingProviderState billing;
    billing.name = "GENERAL HOSPITAL";
    billing.primary_identifier = "1234567893";
    billing.line1 = "100 MAIN STREET";
    billing.line2 = "";
    billing.city = "ALBANY";
    billing.state = "NY";
    billing.postal_code = "122070001";
    return billing;
}

// Converts in-process with the billing provider already remembered as the
// billing loop of the same file remembers it, so the facility test does not
// depend on which loop wrote it first.
std::string convert_with_billing_provider(const std::string& description,
                                          const inst::BillingProviderState& billing) {
    const std::string bytes = insttest::trans_dat(description);
    std::istringstream input(bytes);
    std::ostringstream output;
    emc::EmcSpec spec(emc::Dialect::Institutional);
    spec.load_text(testsupport::read_file(std::string(SOURCE_DATA_DIR) + "/emcspc60.dat"));
    platform::FixedClock clock(insttest::kYear, insttest::kMonth, insttest::kDay, insttest::kHour,
                               insttest::kMinute);
    const std::string header = bytes.substr(0, bytes.find('\r'));
    inst::InstRun run(input, output, std::move(spec),
                      x12out::read_delimiters(header.size() > 375 ? header.substr(375, 8) : ""), clock);
    run.billing = billing;
    inst::convert_claims(run);
    return output.str();
}

struct FacilityCase {
    const char* name;
    const char* version;
    const char* facility_name;
    const char* city;
    const char* npi;        // 20-55
    const char* secondary;  // 20-46
    const char* qualifier;  // 20-47
    const char* tax;        // 20-48
    const char* kind;       // 20-49
    const char* force;      // 25-13
    const char* expected;   // the facility loop, one segment per line
};

// The attending provider of providers_facility.txt, written before the facility.
constexpr const char* kAttending = "NM1*71*1*WELBY*MARCUS****XX*1111111112~\n";

class ServiceFacility : public ::testing::TestWithParam<FacilityCase> {};

TEST_P(ServiceFacility, IsLeftOutOnlyWhenItRepeatsTheBillingProvider) {
    const FacilityCase& c = GetParam();
    std::string description = insttest::fill(insttest::test_data("providers_facility.txt"),
                                             {{"VERSION", c.version},
                                              {"FACILITY", c.facility_name},
                                              {"CITY", c.city},
                                              {"NPI", c.npi},
                                              {"SECONDARY", c.secondary},
                                              {"QUALIFIER", c.qualifier},
                                              {"TAX", c.tax},
                                              {"KIND", c.kind},
                                              {"FORCE", c.force}});
    std::string x12 = convert_with_billing_provider(description, facility_billing_provider());
    EXPECT_EQ(insttest::structure_problems(x12), "") << insttest::segments_per_line(x12);
    EXPECT_EQ(claim_provider_loops(x12), kAttending + std::string(c.expected)) << insttest::segments_per_line(x12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceFacility,
    ::testing::Values(
        // The billing provider's name, NPI (as secondary identifier), street,
        // city and state; only the postal code differs: no facility loop.
        FacilityCase{"SameAsBillingNpiInSecondary", "005010", "GENERAL HOSPITAL", "ALBANY", "", "1234567893", "", "",
                     "", "", ""},
        FacilityCase{"SameAsBillingNpiInNpi", "005010", "GENERAL HOSPITAL", "ALBANY", "1234567893", "", "", "", "", "",
                     ""},
        // The force flag writes it all the same; an empty qualifier is "G2".
        FacilityCase{"SameAsBillingForced", "005010", "GENERAL HOSPITAL", "ALBANY", "", "1234567893", "", "", "", "Y",
                     "NM1*77*2*GENERAL HOSPITAL~\n"
                     "N3*100 MAIN STREET~\n"
                     "N4*ALBANY*NY*122079999~\n"
                     "REF*G2*1234567893~\n"},
        FacilityCase{"OtherCity", "005010", "GENERAL HOSPITAL", "TROY", "", "1234567893", "", "", "", "",
                     "NM1*77*2*GENERAL HOSPITAL~\n"
                     "N3*100 MAIN STREET~\n"
                     "N4*TROY*NY*122079999~\n"
                     "REF*G2*1234567893~\n"},
        FacilityCase{"OtherNpi", "005010", "GENERAL HOSPITAL", "ALBANY", "9999999995", "", "", "", "", "",
                     "NM1*77*2*GENERAL HOSPITAL*****XX*9999999995~\n"
                     "N3*100 MAIN STREET~\n"
                     "N4*ALBANY*NY*122079999~\n"},
        FacilityCase{"OtherName", "005010", "GENERAL HOSPITAL ANNEX", "ALBANY", "1234567893", "", "", "", "", "",
                     "NM1*77*2*GENERAL HOSPITAL ANNEX*****XX*1234567893~\n"
                     "N3*100 MAIN STREET~\n"
                     "N4*ALBANY*NY*122079999~\n"},
        // A secondary identifier whose qualifier 005010 does not carry.
        FacilityCase{"QualifierX5Dropped", "005010", "GENERAL HOSPITAL ANNEX", "ALBANY", "", "X5ID", "X5", "", "", "",
                     "NM1*77*2*GENERAL HOSPITAL ANNEX~\n"
                     "N3*100 MAIN STREET~\n"
                     "N4*ALBANY*NY*122079999~\n"},
        // 004010 has no such test; an empty qualifier is "1G".
        FacilityCase{"SameAsBilling4010", "004010", "GENERAL HOSPITAL", "ALBANY", "", "1234567893", "", "", "", "",
                     "NM1*FA*2*GENERAL HOSPITAL~\n"
                     "N3*100 MAIN STREET~\n"
                     "N4*ALBANY*NY*122079999~\n"
                     "REF*1G*1234567893~\n"},
        // 004010 without NPI: the tax identifier in NM109 by its kind; with
        // the NPI the employer identification number in a REF "EI", none
        // when there is no number.
        FacilityCase{"EinWithoutNpi4010", "004010", "GENERAL HOSPITAL ANNEX", "ALBANY", "", "", "", "141234567", "E",
                     "",
                     "NM1*FA*2*GENERAL HOSPITAL ANNEX*****24*141234567~\n"
                     "N3*100 MAIN STREET~\n"
                     "N4*ALBANY*NY*122079999~\n"},
        FacilityCase{"SsnWithoutNpi4010", "004010", "GENERAL HOSPITAL ANNEX", "ALBANY", "", "", "", "123456789", "S",
                     "",
                     "NM1*FA*2*GENERAL HOSPITAL ANNEX*****34*123456789~\n"
                     "N3*100 MAIN STREET~\n"
                     "N4*ALBANY*NY*122079999~\n"},
        FacilityCase{"NpiAndEin4010", "004010", "GENERAL HOSPITAL ANNEX", "ALBANY", "6666666660", "", "", "141234567",
                     "E", "",
                     "NM1*FA*2*GENERAL HOSPITAL ANNEX*****XX*6666666660~\n"
                     "N3*100 MAIN STREET~\n"
                     "N4*ALBANY*NY*122079999~\n"
                     "REF*EI*141234567~\n"},
        FacilityCase{"NpiAndEinKindWithoutEin4010", "004010", "GENERAL HOSPITAL ANNEX", "ALBANY", "6666666660", "", "",
                     "", "E", "",
                     "NM1*FA*2*GENERAL HOSPITAL ANNEX*****XX*6666666660~\n"
                     "N3*100 MAIN STREET~\n"
                     "N4*ALBANY*NY*122079999~\n"},
        // No facility name: no loop, whatever else is filled.
        FacilityCase{"NoName", "005010", "", "TROY", "9999999995", "X", "G2", "", "", "Y", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
