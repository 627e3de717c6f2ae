// SPDX-License-Identifier: Apache-2.0
// Loop 2400 of clminst with its 2410, 2420 and 2430 loops: whole claims
// converted end to end, with the segments from the first LX to SE compared
// with the expected files; the slot layout of the 50, 60 and 61 records; and
// the rules that leave out a line provider repeating a claim provider.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emc/emc_spec.h"
#include "inst/line_providers.h"
#include "inst/run_context.h"
#include "inst/service_line.h"
#include "platform/clock.h"
#include "tests/inst/inst_fixture.h"
#include "tests/support/test_files.h"

namespace {

// The segments of the service lines: from the first LX up to SE (not
// included: its count covers every loop), one per line.
std::string service_line_segments(const std::string& x12) {
    std::string out;
    bool in_lines = false;
    for (const std::string& segment : insttest::split_segments(x12)) {
        const std::string id = insttest::segment_id(segment);
        if (id == "LX") in_lines = true;
        else if (id == "SE") in_lines = false;
        if (in_lines) out += segment + "~";
    }
    return out;
}

struct EndToEnd {
    const char* description;
    const char* version;
    const char* expected;
};

class ServiceLines : public ::testing::TestWithParam<EndToEnd> {};

TEST_P(ServiceLines, WritesEveryFilledSlotWithItsLoops) {
    const EndToEnd& c = GetParam();
    insttest::expect_converted(c.description, c.version, c.expected, service_line_segments);
}

INSTANTIATE_TEST_SUITE_P(
    Claims, ServiceLines,
    ::testing::Values(
        // Room and board (50): a blank and a "0000" slot without line number,
        // the zero rate of 0120 and 0110 kept and of 0023 dropped (004010),
        // ZZ/HP for a 002x code, F2, the assessment date (004010), PWK up to
        // a blank report type, line providers of one record on each of its
        // lines (005010), seven CO adjustments over two records, the
        // adjudications of each record kept apart, SVD04 (the revenue code
        // both implementation guides require) in 005010 as well.
        EndToEnd{"line_inpatient", "004010", "line_inpatient_4010.837"},
        EndToEnd{"line_inpatient", "005010", "line_inpatient_5010.837"},
        // HCPCS lines (60, 61): numbering across the record types, the
        // description of the record's own 66 after the modifier positions
        // (005010), a "Z" rate, LIN/CTP/REF of the first 66 only, no LIN for
        // a 66 without drug code, 1C written G2 without primary identifier,
        // two adjudications with their own adjustments.
        EndToEnd{"line_outpatient", "004010", "line_outpatient_4010.837"},
        EndToEnd{"line_outpatient", "005010", "line_outpatient_5010.837"}),
    [](const ::testing::TestParamInfo<EndToEnd>& info) {
        return std::string(info.param.description) + "_" + info.param.version;
    });

// ---- Slots ------------------------------------------------------------------

TEST(ServiceLineSlots, EachRecordTypeHasItsSlots) {
    EXPECT_EQ(inst::line_slots(50), (std::vector<int>{4, 11, 18, 25}));
    EXPECT_EQ(inst::line_slots(60), (std::vector<int>{4, 13, 22}));
    EXPECT_EQ(inst::line_slots(61), (std::vector<int>{4, 14, 24}));
    EXPECT_TRUE(inst::line_slots(53).empty());
}

// The field numbers of the first and the last slot of each record type, as
// the record layout (emcspc60) places them.
TEST(ServiceLineSlots, FirstAndLastSlotsReadTheirFields) {
    struct Row {
        int kind, slot;
        int procedure, qualifier, mod1, mod2, mod3, mod4, charge, unit_qualifier, units, rate, non_covered,
            from, to, assessment, control, tax, facility_tax;
    };
    const Row rows[] = {
        // kind slot proc qual  mods            chg  uq  units rate nc  from to  asmt ctl tax ftax
        {50, 4, 36, 37, 38, 39, 40, 41, 7, 32, 84, 5, 8, 42, 64, 68, 72, 76, 80},
        {50, 25, 57, 58, 59, 60, 61, 62, 28, 35, 87, 26, 29, 63, 67, 71, 75, 79, 83},
        {60, 4, 5, 40, 6, 7, 31, 32, 9, 37, 61, 49, 10, 12, 43, 46, 52, 55, 58},
        {60, 22, 23, 42, 24, 25, 35, 36, 27, 39, 63, 51, 28, 30, 45, 48, 54, 57, 60},
        {61, 4, 5, 43, 6, 7, 34, 35, 10, 40, 64, 52, 11, 9, 46, 49, 55, 58, 61},
        {61, 24, 25, 45, 26, 27, 38, 39, 30, 42, 66, 54, 31, 29, 48, 51, 57, 60, 63},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.kind) + " slot " + std::to_string(r.slot));
        const inst::LineFields f = inst::line_fields(r.kind, r.slot);
        EXPECT_EQ(f.revenue_code, r.slot);
        EXPECT_EQ(f.procedure_code, r.procedure);
        EXPECT_EQ(f.procedure_qualifier, r.qualifier);
        EXPECT_EQ(f.modifiers, (std::array<int, 4>{r.mod1, r.mod2, r.mod3, r.mod4}));
        EXPECT_EQ(f.charge, r.charge);
        EXPECT_EQ(f.unit_qualifier, r.unit_qualifier);
        EXPECT_EQ(f.units, r.units);
        EXPECT_EQ(f.unit_rate, r.rate);
        EXPECT_EQ(f.non_covered_charge, r.non_covered);
        EXPECT_EQ(f.from_date, r.from);
        EXPECT_EQ(f.to_date, r.to);
        EXPECT_EQ(f.assessment_date, r.assessment);
        EXPECT_EQ(f.control_number, r.control);
        EXPECT_EQ(f.tax_amount, r.tax);
        EXPECT_EQ(f.facility_tax_amount, r.facility_tax);
    }
}

TEST(ServiceLineSlots, ARevenueCodeThatReadsAsZeroIsNoLine) {
    EXPECT_TRUE(inst::is_service_line("0450"));
    EXPECT_TRUE(inst::is_service_line("  12"));
    EXPECT_TRUE(inst::is_service_line("001X"));
    EXPECT_FALSE(inst::is_service_line(""));
    EXPECT_FALSE(inst::is_service_line("0000"));
    EXPECT_FALSE(inst::is_service_line("  0 1"));  // digits end at the blank
    EXPECT_FALSE(inst::is_service_line("X450"));
    EXPECT_FALSE(inst::is_service_line("-450"));
}

// ---- Line providers against the claim's ---------------------------------------

const emc::EmcSpec& institutional_spec() {
    static const emc::EmcSpec spec = [] {
        emc::EmcSpec s(emc::Dialect::Institutional);
        s.load_text(testsupport::read_file(std::string(SOURCE_DATA_DIR) + "/emcspc60.dat"));
        return s;
    }();
    return spec;
}

// The service lines of the first claim of a description, written in 005010
// with the claim providers as given (the claim-level loops are not run).
std::string service_lines_with(const std::string& description, const inst::ClaimProvidersState& claim) {
    std::istringstream in(insttest::trans_dat(description));
    std::ostringstream out;
    platform::FixedClock clock(insttest::kYear, insttest::kMonth, insttest::kDay, insttest::kHour,
                               insttest::kMinute);
    inst::InstRun run(in, out, institutional_spec(), x12out::Delimiters{}, clock);
    EXPECT_EQ(run.emc.read_EMC_claim(in), 0);
    run.version.Is5010 = true;
    run.version.Is5010A1 = true;
    run.claim_providers = claim;
    inst::write_service_lines(run);
    return out.str();
}

struct Identifier {
    const char* identifier;
    const char* qualifier;
};

// A claim provider as its 2310 loop left it.
inst::RememberedProvider claim_provider(const char* name, const char* first, const char* identifier,
                                        const char* secondary = "") {
    inst::RememberedProvider p;
    p.record.name = name;
    p.record.first_name = first;
    p.record.identifier = identifier;
    p.record.qualifier = *identifier != '\0' ? "XX" : "";
    p.secondary_identifier = secondary;
    return p;
}

enum class Slot { Attending, Operating, OtherOperating, Rendering, Referring };

struct ProviderCase {
    const char* what;
    int role;                          // index in kLineProviderRoles
    std::vector<Identifier> line_ids;  // the line provider's identifiers (names JONES MARY)
    Slot slot;                         // the claim provider filled in
    inst::RememberedProvider claim;
    bool forced;                       // the role's force flag is "Y"
    bool written;
};

constexpr int OPRL = 0, OOPL = 1, RNDL = 2, REFL = 3;
const std::vector<Identifier> kNpi = {{"1234567893", "XX"}, {"LIC9", "0B"}};

std::string provider_description(const ProviderCase& c) {
    const inst::LineProviderRole& role = inst::kLineProviderRoles[c.role];
    std::string d = "01\n  27 = 060\n10\n  12 = HOSPITAL\n20\n  3 = PCN0009\n";
    d += "25\n";
    if (c.forced) d += "  " + std::to_string(role.force_field) + " = Y\n";
    d += "60\n  4 = 0450\n  9 = 10000\n";
    d += "63\n  " + std::to_string(role.name_field) + " = JONES\n  " + std::to_string(role.name_field + 1) +
         " = MARY\n";
    for (const Identifier& id : c.line_ids) {
        d += std::string("64\n  4 = ") + role.key + "\n  5 = " + id.identifier + "\n  6 = " + id.qualifier + "\n";
    }
    d += "90\n";
    return d;
}

class LineProviderRules : public ::testing::TestWithParam<ProviderCase> {};

TEST_P(LineProviderRules, DecideWhetherTheLoopIsWritten) {
    const ProviderCase& c = GetParam();
    inst::ClaimProvidersState claim;
    switch (c.slot) {
    case Slot::Attending: claim.attending = c.claim; break;
    case Slot::Operating: claim.operating = c.claim; break;
    case Slot::OtherOperating: claim.other_operating = c.claim; break;
    case Slot::Rendering: claim.rendering = c.claim; break;
    case Slot::Referring: claim.referring = c.claim; break;
    }
    const std::string out = service_lines_with(provider_description(c), claim);
    const std::string nm1 = std::string("NM1*") + inst::kLineProviderRoles[c.role].entity_code + "*1*JONES*MARY";
    EXPECT_EQ(out.find(nm1) != std::string::npos, c.written) << c.what << "\n"
                                                             << insttest::segments_per_line(out);
}

using P = ProviderCase;
const auto npi = [](const char* name, const char* first) { return claim_provider(name, first, "1234567893"); };

INSTANTIATE_TEST_SUITE_P(
    Table, LineProviderRules,
    ::testing::Values(
        // The same NPI is the same provider, whatever the names.
        P{"rendering = attending", RNDL, kNpi, Slot::Attending, npi("SMITH", "JOHN"), false, false},
        P{"rendering = attending, forced", RNDL, kNpi, Slot::Attending, npi("SMITH", "JOHN"), true, true},
        P{"rendering = claim rendering", RNDL, kNpi, Slot::Rendering, npi("SMITH", "JOHN"), false, false},
        P{"rendering = claim referring only", RNDL, kNpi, Slot::Referring, npi("SMITH", "JOHN"), false, true},
        P{"another NPI, same names", RNDL, kNpi, Slot::Attending,
          claim_provider("JONES", "MARY", "9999999995", "LIC9"), false, true},
        P{"NPI on the line only, same names", RNDL, kNpi, Slot::Attending,
          claim_provider("JONES", "MARY", "", "LIC9"), false, true},
        P{"NPI at claim level only, same names", RNDL, {{"LIC9", "0B"}}, Slot::Attending,
          claim_provider("JONES", "MARY", "1234567893", "LIC9"), false, true},
        // Without NPIs: names and the first secondary identifier decide.
        P{"no identifiers, same names", RNDL, {}, Slot::Attending, claim_provider("JONES", "MARY", ""), false,
          false},
        P{"same names and secondary", RNDL, {{"LIC9", "0B"}}, Slot::Attending,
          claim_provider("JONES", "MARY", "", "LIC9"), false, false},
        P{"same names, other secondary", RNDL, {{"LIC9", "0B"}}, Slot::Attending,
          claim_provider("JONES", "MARY", "", "LIC8"), false, true},
        P{"1C becomes a secondary identifier", RNDL, {{"R1", "1C"}}, Slot::Attending,
          claim_provider("JONES", "MARY", "", "R1"), false, false},
        P{"other first name", RNDL, {}, Slot::Attending, claim_provider("JONES", "MAY", ""), false, true},
        // Each role against its own row.
        P{"operating = attending", OPRL, kNpi, Slot::Attending, npi("SMITH", "JOHN"), false, true},
        P{"operating = claim operating", OPRL, kNpi, Slot::Operating, npi("SMITH", "JOHN"), false, false},
        P{"operating, forced", OPRL, kNpi, Slot::Operating, npi("SMITH", "JOHN"), true, true},
        P{"other operating = claim other operating", OOPL, kNpi, Slot::OtherOperating, npi("A", "B"), false,
          false},
        P{"other operating, forced", OOPL, kNpi, Slot::OtherOperating, npi("A", "B"), true, true},
        P{"referring = attending", REFL, kNpi, Slot::Attending, npi("SMITH", "JOHN"), false, false},
        P{"referring = claim referring", REFL, kNpi, Slot::Referring, npi("SMITH", "JOHN"), false, false},
        P{"referring = claim rendering only", REFL, kNpi, Slot::Rendering, npi("A", "B"), false, true},
        P{"referring, forced", REFL, kNpi, Slot::Referring, npi("SMITH", "JOHN"), true, true}));

// A line provider without a name writes no loop even when forced; the
// line is written.
TEST(LineProviderRules, ANamelessProviderIsNotWritten) {
    const std::string d =
        "01\n  27 = 060\n10\n  12 = HOSPITAL\n20\n  3 = PCN0009\n25\n  17 = Y\n"
        "60\n  4 = 0450\n  9 = 10000\n64\n  4 = RNDL\n  5 = LIC9\n  6 = 0B\n90\n";
    const std::string out = service_lines_with(d, inst::ClaimProvidersState{});
    // The line itself is written; only its provider loop is left out.
    EXPECT_NE(out.find("LX*1~"), std::string::npos) << out;
    EXPECT_NE(out.find("SV2*0450*"), std::string::npos) << out;
    EXPECT_EQ(out.find("NM1"), std::string::npos) << out;
    EXPECT_EQ(out.find("REF*0B"), std::string::npos) << out;
}

}  // namespace
