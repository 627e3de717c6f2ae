// SPDX-License-Identifier: Apache-2.0
// Forms the 837 Institutional guides do not allow, from input that holds
// everything they need: each writer called directly on one claim of each
// version, its output compared whole and passed through the guide check.
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "emc/emc_spec.h"
#include "emc/record_builder.h"
#include "inst/billing_provider.h"
#include "inst/claim_information.h"
#include "inst/claim_mapping.h"
#include "inst/claim_providers.h"
#include "inst/other_subscriber.h"
#include "inst/run_context.h"
#include "inst/service_line.h"
#include "inst/subscriber_patient.h"
#include "platform/clock.h"
#include "tests/inst/inst_fixture.h"
#include "tests/support/test_files.h"
#include "tests/support/x12_guide.h"

namespace {

using insttest::written;


// The segments in a claim loop of an 837 of the version, for the guide check.
std::string in_claim(bool is5010, const std::string& segments) {
    const std::string gs08 = is5010 ? "005010X223A2" : "004010X096A1";
    return "ISA*00*          *00*          *ZZ*SUBMITTER01    *ZZ*RECEIVER01     *261216*1030*^*00501*000000001*0*P*>~"
           "GS*HC*S*R*20261216*1030*1*X*" + gs08 + "~ST*837*000000001*" + gs08 +
           "~HL*1**20*1~HL*2*1*22*0~CLM*P1*1***11>A>1~" + segments + "SE*1*000000001~GE*1*1~IEA*1*000000001~";
}

struct FormCase {
    const char* name;
    bool is5010;
    const char* records;
    std::function<void(inst::InstRun&)> write;
    const char* expected;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class GuideForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(GuideForms, WritesTheGuidesForm) {
    const FormCase& c = GetParam();
    const std::string out = written(c.records, c.is5010, c.write);
    EXPECT_EQ(out, c.expected);
    EXPECT_TRUE(testsupport::X12GuideOk(in_claim(c.is5010, out)));
}

const char* const kReleaseR = "20\n  3 = P1\n30\n  16 = R\n40\n  4 = 111\n";
const char* const kLocation = "20\n  3 = P1\n25\n  11 = NY\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, GuideForms,
    ::testing::Values(
        // No segment without a data element, no qualifier without its value.
        FormCase{"empty_pay_to_n4", true, "20\n  3 = P1\n", inst::N4_2010AB, ""},
        FormCase{"patient_dmg_without_date", true, "20\n  3 = P1\n  7 = F\n", inst::DMG_2010CA, ""},
        FormCase{"payer_without_identifier", false, "20\n  3 = P1\n30\n  35 = PAYER\n", inst::NM1_2010BB,
                 "NM1*PR*2*PAYER~"},
        // 2300 REF "LU" exists in 005010 only.
        FormCase{"lu_4010", false, kLocation, inst::write_claim_references, ""},
        FormCase{"lu_5010", true, kLocation, inst::write_claim_references, "REF*LU*NY~"},
        // CLM09 / OI06: "R" is the 004010 "M", which 005010 writes "I"; "A"
        // (release on file) is the 005010 "Y".
        FormCase{"clm09_4010", false, kReleaseR, inst::CLM_2300, "CLM*P1*0***11>A>1*Y***M*********Y~"},
        FormCase{"clm09_5010", true, kReleaseR, inst::CLM_2300, "CLM*P1*0***11>A>1****I~"},
        FormCase{"oi06_4010", false, kReleaseR, inst::OI_2320, "OI******M~"},
        FormCase{"oi06_5010", true, kReleaseR, inst::OI_2320, "OI******I~"},
        FormCase{"oi06_on_file_5010", true, "20\n  3 = P1\n30\n  16 = A\n", inst::OI_2320, "OI******Y~"},
        // CN101 is a two-digit code.
        FormCase{"cn101", false, "20\n  3 = P1\n  30 = 2\n", inst::CN1_2300, "CN1*02~"},
        // A value code without an amount ends with its code.
        FormCase{"value_code_alone", true, "20\n  3 = P1\n41\n  16 = 01\n",
                 [](inst::InstRun& run) { inst::HI_2300(run, "BE"); }, "HI*BE>01~"},
        // 005010 billing provider, pay-to address and service facility keep
        // all nine digits; 004010 cuts "nnnnn0000" to five.
        FormCase{"billing_zip_5010", true, "10\n  15 = NY\n  16 = 123450000\n11\n  5 = TOWN\n20\n  3 = P1\n",
                 inst::N4_2010AA, "N4*TOWN*NY*123450000~"},
        FormCase{"billing_zip_4010", false, "10\n  15 = NY\n  16 = 123450000\n11\n  5 = TOWN\n20\n  3 = P1\n",
                 inst::N4_2010AA, "N4*TOWN*NY*12345~"},
        FormCase{"pay_to_zip_5010", true, "10\n  28 = NY\n  29 = 123450000\n11\n  11 = TOWN\n20\n  3 = P1\n",
                 inst::N4_2010AB, "N4*TOWN*NY*123450000~"},
        FormCase{"facility_zip_5010", true, "20\n  3 = P1\n  42 = TOWN\n  43 = NY\n  44 = 123450000\n",
                 inst::N4_SERVICE_FACILITY, "N4*TOWN*NY*123450000~"},
        // The 005010 referring provider (2310F): three REFs, no "LU".
        FormCase{"referring_refs_5010", true,
                 "20\n  3 = P1\n80\n  34 = DOE\n  35 = JANE\n"
                 "81\n  5 = REFC\n  6 = 1234567893\n  7 = XX\n81\n  5 = REFC\n  6 = LOC1\n  7 = LU\n"
                 "81\n  5 = REFC\n  6 = LIC1\n  7 = 0B\n81\n  5 = REFC\n  6 = UPIN1\n  7 = 1G\n"
                 "81\n  5 = REFC\n  6 = COM1\n  7 = G2\n81\n  5 = REFC\n  6 = COM2\n  7 = G2\n",
                 inst::write_claim_providers,
                 "NM1*DN*1*DOE*JANE****XX*1234567893~REF*0B*LIC1~REF*1G*UPIN1~REF*G2*COM1~"}),
    [](const auto& info) { return std::string(info.param.name); });

// Service lines: the 005010 referring provider of a line (2420D) has no
// "LU", and a line carries at most the PWK its guide allows.
std::string lines(bool is5010, const std::string& children) {
    return written("20\n  3 = P1\n50\n  4 = 0300\n  5 = 80053\n" + children, is5010, inst::write_service_lines);
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(GuideLines, LineReferringProviderHasNoLocationNumberIn5010) {
    const std::string children =
        "53\n  16 = DOE\n  17 = JANE\n54\n  4 = REFL\n  5 = 1234567893\n  6 = XX\n"
        "54\n  4 = REFL\n  5 = LOC1\n  6 = LU\n54\n  4 = REFL\n  5 = LIC1\n  6 = 0B\n";
    const std::string out5010 = lines(true, children);
    EXPECT_NE(out5010.find("NM1*DN*1*DOE*JANE****XX*1234567893~REF*0B*LIC1~"), std::string::npos) << out5010;
    EXPECT_EQ(count(out5010, "REF*LU"), 0) << out5010;
    EXPECT_TRUE(testsupport::X12GuideOk(in_claim(true, out5010)));
}

TEST(GuideLines, LinePaperworkStopsAtTheGuidesRepeat) {
    std::string children;
    for (int i = 0; i < 11; ++i) children += "55\n  4 = PWK\n  5 = OZ\n  6 = EL\n";
    for (bool is5010 : {true, false}) {
        const std::string out = lines(is5010, children);
        EXPECT_EQ(count(out, "PWK*OZ*EL~"), is5010 ? 10 : 5) << out;
        EXPECT_TRUE(testsupport::X12GuideOk(in_claim(is5010, out)));
    }
}

}  // namespace
