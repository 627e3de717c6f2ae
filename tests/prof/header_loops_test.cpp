// SPDX-License-Identifier: Apache-2.0
// The header loops of the 837: submitter and receiver (1000A, 1000B), billing
// provider (2000A, 2010AA) and pay-to provider (2010AB), end to end from
// TRANS.DAT. Each case compares the output from ISA up to the first 2000B HL
// (the first subscriber level) with an expected file.
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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
        Case{"header_5010_dental", "header_5010_dental", {{"{SUBMITTER_CONTACT}", "THANH NGUYEN"}}},
        Case{"header_5010_dental", "header_5010_dental_no_contact", {{"{SUBMITTER_CONTACT}", ""}}}),
    [](const auto& info) { return std::string(info.param.expected); });

// 005010 UPIN and licence REFs of 2010AA: BA0-10 for the UPIN, else the
// identifier of the first free pair (BA0-45/BA0-44, then BA0-47/BA0-46)
// whose qualifier is "1G" or "0B" -- an empty one included, which then
// writes nothing.
TEST(HeaderLoops5010, UpinAndLicenceComeFromTheFirstPairWithTheirQualifier) {
    struct Case {
        const char* name;
        const char* fields;  // BA0 fields 10 and 44 to 47
        std::string refs;    // the REF segments of 2010AA
    };
    const Case cases[] = {
        {"first 1G pair empty", "  45 = 1G\n  47 = 1G\n  46 = P46\n", "REF*EI*555666777~\n"},
        {"first 0B pair empty, UPIN field", "  10 = U10\n  45 = 0B\n  47 = 0B\n  46 = L46\n",
         "REF*EI*555666777~\nREF*1G*U10~\n"},
        {"licence first, UPIN second", "  44 = L44\n  45 = 0B\n  46 = P46\n  47 = 1G\n",
         "REF*EI*555666777~\nREF*1G*P46~\nREF*0B*L44~\n"},
    };
    const std::string pairs = "  44 = UPIN44\n  45 = 1G\n  46 = LIC46\n  47 = 0B\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = test_data("header_5010_org.txt");
        std::size_t at = text.find(pairs);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, pairs.size(), c.fields);
        auto result = convert_description(text + test_data("header_claim.txt"));
        ASSERT_EQ(result.exit_code, 0) << result.error_message;
        EXPECT_EQ(structure_problems(result.output), "");
        std::string header = up_to_first_subscriber(result.output), refs;
        for (std::size_t start = 0, end; (end = header.find('\n', start)) != std::string::npos;
             start = end + 1) {
            if (header.compare(start, 4, "REF*") == 0) refs += header.substr(start, end + 1 - start);
        }
        EXPECT_EQ(refs, c.refs);
    }
}

// The billing and pay-to state that the later provider loops compare
// against, after the first claim of a description has been converted in
// process.
class BillingState : public ::testing::Test {
protected:
    void convert_first_claim(const std::string& description) {
        spec_.load_text(testsupport::read_file(std::string(SOURCE_DATA_DIR) + "/emcsp301.dat"));
        input_.str(emc::build_trans_dat(spec_, description + test_data("header_claim.txt")).bytes);
        run_ = std::make_unique<prof::ProfRun>(input_, output_, spec_, x12out::Delimiters{}, clock_);
        ASSERT_EQ(run_->emc.read_EMC_claim(run_->input), 0);
        prof::convert_claim(*run_);
    }

    emc::EmcSpec spec_{emc::Dialect::Professional};
    std::istringstream input_;
    std::ostringstream output_;
    platform::FixedClock clock_{2026, 12, 16, 10, 30};
    std::unique_ptr<prof::ProfRun> run_;
};

using Identifiers = std::vector<std::pair<std::string, std::string>>;

Identifiers secondaries(const emc::ProviderSlot& slot) {
    Identifiers out;
    for (const auto& id : slot.secondary) {
        if (id.identifier.empty()) break;
        out.emplace_back(id.identifier, id.qualifier);
    }
    return out;
}

TEST_F(BillingState, HoldsWhatThe004010LoopsWrote) {
    convert_first_claim(test_data("header_4010_person.txt"));
    const prof::BillingProviderState& st = run_->billing;
    EXPECT_EQ(st.level_number, 1u);
    EXPECT_EQ(st.billing_slot.name, "SMITH");
    EXPECT_EQ(st.billing_slot.first_name, "ALEXANDRIA-MARGARETHE-LOUISE");
    EXPECT_EQ(st.billing_slot.primary_identifier, "1234567893");
    EXPECT_EQ(st.billing_slot.primary_qualifier, "XX");
    EXPECT_EQ(secondaries(st.billing_slot),
              (Identifiers{{"LIC777", "0B"}, {"N5ID", "N5"}, {"FHID", "FH"}, {"123456789", "SY"},
                           {"MCR111", "1C"}, {"MCD222", "1D"}, {"CHP333", "1H"}, {"BCB444", "1B"}}));
    EXPECT_EQ(st.billing_address.line1, "100 MAIN STREET");
    EXPECT_EQ(st.billing_address.line2, "SUITE 200");
    EXPECT_EQ(st.billing_address.city, "SPRINGFIELD");
    EXPECT_EQ(st.billing_address.state, "IL");
    EXPECT_EQ(st.billing_address.postal_code, "62704");
    EXPECT_EQ(st.billing_address.country, "");
    EXPECT_EQ(st.contact_name, "ALEXANDRIA-MARGARETHE-LOUISE SMITH");

    EXPECT_EQ(st.pay_to_slot.name, "NORTHWIND PAYMENTS");
    EXPECT_EQ(st.pay_to_slot.primary_identifier, "987654321");
    EXPECT_EQ(st.pay_to_slot.primary_qualifier, "24");
    EXPECT_EQ(secondaries(st.pay_to_slot), (Identifiers{{"PAYLIC1", "0B"}, {"G2ID", "G2"}}));
    EXPECT_EQ(st.billing_nm1_text, "NM1*85*1*SMITH*ALEXANDRIA-MARGARETHE-LOU*B**JR*XX*1234567893");
    EXPECT_EQ(st.pay_to_nm1_text, "NM1*87*2*NORTHWIND PAYMENTS*****24*987654321");
}

TEST_F(BillingState, Keeps005010PayerIdentifiersAndTheReplacedContact) {
    std::string text = test_data("header_5010_org.txt");
    text.replace(text.find("BA1\n"), 4, "  64 = LUID\n  65 = LU\n  29 = \"OFFICE DESK\"\nBA1\n");
    convert_first_claim(text);
    const prof::BillingProviderState& st = run_->billing;
    EXPECT_TRUE(st.billing_slot.primary_identifier.empty());
    EXPECT_TRUE(st.billing_slot.primary_qualifier.empty());
    // Written REFs first, then the identifiers only kept for comparison.
    EXPECT_EQ(secondaries(st.billing_slot), (Identifiers{{"555666777", "EI"}, {"UPIN44", "1G"},
                                                         {"LIC46", "0B"}, {"PAYERG2", "G2"},
                                                         {"LUID", "LU"}}));
    // The address came from the second BA1 set.
    EXPECT_EQ(st.address_set, 2);
    EXPECT_EQ(st.billing_address.line1, "500 LAKE SHORE DR");
    EXPECT_EQ(st.billing_address.line2, "BLDG C");
    EXPECT_EQ(st.billing_address.postal_code, "606110000");  // 005010 keeps all nine digits
    EXPECT_EQ(st.contact_name, "OFFICE DESK");
    // No pay-to loop: its slot stays empty.
    EXPECT_TRUE(st.pay_to_slot.name.empty());
    EXPECT_TRUE(secondaries(st.pay_to_slot).empty());
    EXPECT_EQ(st.pay_to_n3_text, st.billing_n3_text);
}

}  // namespace
