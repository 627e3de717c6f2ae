// SPDX-License-Identifier: Apache-2.0
// Loop 2300 claim information of the 837 Institutional: an inpatient and an
// outpatient claim end to end in both versions (CLM up to the claim provider
// loops), and the writers' own rules called directly: CLM totals and type of
// bill, the DTP formats and empty dates, AMT, REF and QTY values, every HI
// row with its twelve-per-segment split and the present-on-admission
// indicator of each version.
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "emc/emc_spec.h"
#include "emc/record_builder.h"
#include "inst/claim_information.h"
#include "inst/claim_mapping.h"
#include "inst/run_context.h"
#include "platform/clock.h"
#include "tests/inst/inst_fixture.h"
#include "tests/support/test_files.h"

namespace {

using insttest::segment_id;
using insttest::written;
using insttest::split_segments;

// The segments of loop 2300 from CLM up to the first claim provider, other
// payer or service line loop, one per line.
std::string claim_loop(const std::string& x12) {
    std::string out;
    // Starts closed, so the envelope and the billing and subscriber loops before the first CLM are
    // skipped; a text without a CLM gives an empty string.
    bool in_claim = false;
    for (const std::string& segment : split_segments(x12)) {
        std::string id = segment_id(segment);
        if (id == "CLM") in_claim = true;
        // Tested before the append below, so the segment that ends the loop is itself left out.
        // Once closed, the loop reopens at the next CLM, so a file with several claims gives their
        // loops one after another.
        if (id == "NM1" || id == "SBR" || id == "LX" || id == "HL" || id == "SE") in_claim = false;
        // The "~" goes back on and no line break is added, so the result is one continuous string.
        if (in_claim) out += segment + "~";
    }
    return out;
}

// One conversion: the name of the claim description, the version to write, and the name of the
// file with the expected output.
struct EndToEnd {
    const char* description;
    const char* version;
    const char* expected;
};

class ClaimLoop : public ::testing::TestWithParam<EndToEnd> {};

TEST_P(ClaimLoop, WritesTheClaimSegments) {
    const EndToEnd& c = GetParam();
    // claim_loop is handed over as the function that reduces the X12 text, which keeps the
    // comparison to loop 2300.
    insttest::expect_converted(c.description, c.version, c.expected, claim_loop);
}

INSTANTIATE_TEST_SUITE_P(
    Claims, ClaimLoop,
    ::testing::Values(EndToEnd{"claim_inpatient", "004010", "claim_inpatient_4010.837"},
                      EndToEnd{"claim_inpatient", "005010", "claim_inpatient_5010.837"},
                      EndToEnd{"claim_outpatient", "004010", "claim_outpatient_4010.837"},
                      EndToEnd{"claim_outpatient", "005010", "claim_outpatient_5010.837"}),
    [](const ::testing::TestParamInfo<EndToEnd>& info) {
        // Drops the six characters of "claim_", so "claim_inpatient" becomes "inpatient_004010".
        // The version has to stay in the name because each description runs twice and test names
        // must be unique. A description shorter than six characters would make substr throw.
        return std::string(info.param.description).substr(6) + "_" + info.param.version;
    });

// ---- The writers called directly ------------------------------------------

const char* const kClaim = "20\n  3 = P1\n";

// CLM02 adds the two totals to the cent, with the sign of the sum; CLM05
// splits the three-character type of bill.
struct ClmCase {
    // Ten characters of cents with the sign in the last one: "0000010010" is 100.10, and
    // "000001000}" is -100.00, because "}" is a final 0 with a minus sign.
    const char* accommodations;  // 90-13
    // Same form as the accommodations; an empty string leaves the field out of the record.
    const char* ancillaries;     // 90-15
    // The first two characters become the first component of CLM05 and the third the last one,
    // with "A" between them: "831" gives "83>A>1".
    const char* bill_type;       // 40-4
    const char* expected;
};

class ClmTotal : public ::testing::TestWithParam<ClmCase> {};

TEST_P(ClmTotal, AddsTheTotalsAndSplitsTheTypeOfBill) {
    const ClmCase& c = GetParam();
    // The 90 record is written even when neither total follows, and the two optional lines below
    // must come directly after it to belong to it.
    std::string records = std::string(kClaim) + "40\n  4 = " + c.bill_type + "\n90\n";
    // Tests the first character, so "" means no such field; a null pointer here would be
    // dereferenced.
    if (*c.accommodations) records += std::string("  13 =< ") + c.accommodations + "\n";
    if (*c.ancillaries) records += std::string("  15 =< ") + c.ancillaries + "\n";
    // CLM_2300 is passed as the writer itself, so the expected text is the CLM segment alone.
    // These cases run in 005010.
    EXPECT_EQ(written(records, true, inst::CLM_2300), c.expected);
}

// Worked sums: 100.10 + 0.05 is 100.15; -100.00 + 1.50 is -98.50, written "-98.5" because trailing
// zeros go; -0.50 + 0.50 is "0" without a sign or decimals.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClmTotal,
    ::testing::Values(ClmCase{"0000010010", "0000000005", "111", "CLM*P1*100.15***11>A>1~"},
                      ClmCase{"0000000000", "0000000000", "831", "CLM*P1*0***83>A>1~"},
                      ClmCase{"0000001999", "", "131", "CLM*P1*19.99***13>A>1~"},
                      // A negative total keeps its sign; one that adds up to
                      // nothing is "0".
                      ClmCase{"000001000}", "", "111", "CLM*P1*-100***11>A>1~"},
                      ClmCase{"000001000}", "0000000150", "111", "CLM*P1*-98.5***11>A>1~"},
                      ClmCase{"000001000}", "0000020000", "111", "CLM*P1*100***11>A>1~"},
                      ClmCase{"000000005}", "0000000050", "117", "CLM*P1*0***11>A>7~"}));

// DTP: the two resolving formats, the hour repairs and the empty dates of
// each format.
struct DtpCase {
    const char* qualifier;
    // The format asked for, which is not always the one written: "RD8-D8" and "RD8-D8-TRIM" come
    // out as D8 or RD8 depending on the value.
    const char* format;
    const char* value;
    // The whole segment, or "" when the date must not be written at all.
    const char* expected;
};

class DtpFormats : public ::testing::TestWithParam<DtpCase> {};

TEST_P(DtpFormats, WritesOrDropsTheDate) {
    const DtpCase& c = GetParam();
    // The date goes straight to the writer, so the records need no more than the claim itself. The
    // lambda holds c by reference, which is good for as long as this test body runs.
    EXPECT_EQ(written(kClaim, true, [&](inst::InstRun& run) { inst::DTP_2300(run, c.qualifier, c.format, c.value); }),
              c.expected)
        << c.format << " " << c.value;
}

// Close neighbours differ on purpose. For TM a bare "00" is repaired to 0001, while "0000" is kept
// as midnight and "01" is dropped, having a valid hour but no minutes. For DT "2026110199" keeps
// its date and gets 0001 in place of hour 99, but "0001" has no date to keep and writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DtpFormats,
    ::testing::Values(
        // RD8-D8: a single date (with or without the hyphen) is D8, a range
        // RD8, even of one day.
        DtpCase{"434", "RD8-D8", "20261101-", "DTP*434*D8*20261101~"},
        DtpCase{"434", "RD8-D8", "20261101", "DTP*434*D8*20261101~"},
        DtpCase{"434", "RD8-D8", "20261101-00000000", "DTP*434*D8*20261101~"},
        DtpCase{"434", "RD8-D8", "20261101-20261105", "DTP*434*RD8*20261101-20261105~"},
        DtpCase{"434", "RD8-D8", "20261101-20261101", "DTP*434*RD8*20261101-20261101~"},
        DtpCase{"434", "RD8-D8", "00000000-00000000", ""},
        DtpCase{"434", "RD8-D8", "-", ""},
        // RD8-D8-TRIM: a range of one day is D8.
        DtpCase{"434", "RD8-D8-TRIM", "20261101-20261101", "DTP*434*D8*20261101~"},
        DtpCase{"434", "RD8-D8-TRIM", "20261101-20261105", "DTP*434*RD8*20261101-20261105~"},
        DtpCase{"434", "RD8-D8-TRIM", "20261101-00000000", "DTP*434*D8*20261101~"},
        // TM: an hour outside 00-23 and a bare "00" become 0001; the minutes
        // must be there.
        DtpCase{"096", "TM", "2500", "DTP*096*TM*0001~"},
        DtpCase{"096", "TM", "00", "DTP*096*TM*0001~"},
        DtpCase{"096", "TM", "  00", "DTP*096*TM*0001~"},
        DtpCase{"096", "TM", "1430", "DTP*096*TM*1430~"},
        DtpCase{"096", "TM", "0000", "DTP*096*TM*0000~"},
        DtpCase{"096", "TM", "01", ""},
        // DT: a bad or missing hour becomes 0001; the zero date is empty.
        DtpCase{"435", "DT", "2026110199", "DTP*435*DT*202611010001~"},
        DtpCase{"435", "DT", "20261101", "DTP*435*DT*202611010001~"},
        DtpCase{"435", "DT", "202611011430", "DTP*435*DT*202611011430~"},
        DtpCase{"435", "DT", "000000000001", ""},
        DtpCase{"435", "DT", "0001", ""},
        // D8, RD8, RD6: zeros and short values are not written.
        DtpCase{"472", "D8", "20261101", "DTP*472*D8*20261101~"},
        DtpCase{"472", "D8", "00000000", ""},
        DtpCase{"472", "D8", "2026110", ""},
        DtpCase{"472", "RD8", "20261101-20261105", "DTP*472*RD8*20261101-20261105~"},
        DtpCase{"472", "RD8", "00000000-00000000", ""},
        DtpCase{"472", "RD8", "20261101-202611", ""},
        DtpCase{"472", "RD6", "261101-261105", "DTP*472*RD6*261101-261105~"},
        DtpCase{"472", "RD6", "000000-000000", ""}));

// AMT, REF and QTY: "0" means no value, "Z" an explicit zero amount; an
// empty value writes nothing; REF02 is cut to 30 / 50 and trimmed.
struct ValueCase {
    bool is5010;
    std::function<bool(inst::InstRun&)> write;  // the REF result; true for the others
    const char* expected;
    // What the write function must return. It carries information for REF, where false goes with
    // nothing written.
    bool result;
};

class GenericValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(GenericValues, WritesOrDropsTheValue) {
    const ValueCase& c = GetParam();
    // Starts false, so a case that expects true also fails if the writer is never run.
    bool result = false;
    // The lambda sets result while written runs, so the check of result has to come after this
    // statement.
    EXPECT_EQ(written(kClaim, c.is5010, [&](inst::InstRun& run) { result = c.write(run); }), c.expected);
    EXPECT_EQ(result, c.result);
}

// The [=] capture copies the pointers and not the characters, so the arguments must outlive the
// tests, as string literals do. The same holds for ref and qty.
ValueCase amt(const char* qualifier, const char* amount, const char* expected) {
    return {true, [=](inst::InstRun& run) { inst::AMT_2300(run, qualifier, amount); return true; }, expected, true};
}

// A payer adds the fourth element, as in "2U>PAYER9", but does not cause a segment by itself: with
// an empty identifier nothing is written and the result is false.
ValueCase ref(bool is5010, const char* qualifier, const char* identifier, const char* expected, bool result,
              const char* payer = "") {
    return {is5010,
            [=](inst::InstRun& run) { return inst::REF_2300_ID(run, qualifier, identifier, payer); },
            expected, result};
}

// The qualifier "CA" and the unit "DA" are fixed and the version is 004010, so the cases vary the
// quantity alone.
ValueCase qty(const char* quantity, const char* expected) {
    return {false, [=](inst::InstRun& run) { inst::QTY_2300(run, "CA", quantity, "DA"); return true; }, expected,
            true};
}

// Forty characters lie between the two limits for REF02: 004010 cuts them to 30 and 005010 keeps
// them whole. It is a named constant because the cases keep a pointer into its text.
const std::string k40 = "1234567890123456789012345678901234567890";

INSTANTIATE_TEST_SUITE_P(
    Cases, GenericValues,
    ::testing::Values(amt("F3", "125.5", "AMT*F3*125.5~"), amt("F3", "0", ""), amt("F3", "Z", "AMT*F3*0~"),
                      amt("F3", "", ""), amt("EAF", "-3", "AMT*EAF*-3~"),
                      ref(true, "D9", "0", "", false), ref(true, "EA", "", "", false),
                      ref(true, "EA", "  MRN 1  ", "REF*EA*MRN 1~", true),
                      ref(false, "F8", k40.c_str(), "REF*F8*123456789012345678901234567890~", true),
                      ref(true, "F8", k40.c_str(), "REF*F8*1234567890123456789012345678901234567890~", true),
                      ref(true, "G1", "AUTH1", "REF*G1*AUTH1**2U>PAYER9~", true, "PAYER9"),
                      ref(true, "G1", "", "", false, "PAYER9"),
                      qty("5", "QTY*CA*5*DA~"), qty("0", ""), qty("", "")));

// HI: each code list qualifier with its fields; diagnoses of eight
// characters carry the present-on-admission indicator in the ninth component
// in 005010 and are written without it in 004010; decimal points go.
struct HiCase {
    // Becomes the test name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    bool is5010;
    // "I" makes 70-55 the admitting diagnosis and "O" a reason for the visit, unless 70-29 is
    // filled, which then decides: "ABJ" on an outpatient claim still gives the admitting
    // diagnosis, and "ZZ" on an inpatient claim a reason.
    const char* kind;     // 20-28
    const char* records;  // the 70, 40, 41 records (20-27 in `kind` lines)
    // The list asked for. In 004010 "BK" also brings the admitting or reason code and the external
    // cause into the same segment, under their own qualifiers.
    const char* qualifier;
    const char* expected;
};

class HiRows : public ::testing::TestWithParam<HiCase> {};

TEST_P(HiRows, WritesTheCodeList) {
    const HiCase& c = GetParam();
    // Field 27 is filled in every case but shows up just for "DR", which is why that case needs no
    // further records.
    std::string records = std::string("20\n  3 = P1\n  27 = 470\n  28 = ") + c.kind + "\n" + c.records;
    EXPECT_EQ(written(records, c.is5010, [&](inst::InstRun& run) { inst::HI_2300(run, c.qualifier); }), c.expected);
}

// The split counts codes written, not fields read: ThirteenthStartsASegment leaves 70-40 empty, so
// D13 is the twelfth code and D24 opens the second segment. Entries with code "00" are skipped, as
// are occurrences with a zero date. A span without an end date repeats its start, and one without
// a start is dropped. A value amount of 0 is still written. Reasons that repeat 70-55 are left
// out, though later ones may repeat each other, up to three in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiRows,
    ::testing::Values(
        HiCase{"PoaIn5010", true, "I", "70\n  30 = S72001AY\n", "ABK", "HI*ABK>S72001A>>>>>>>Y~"},
        HiCase{"PoaNotIn4010", false, "I", "70\n  30 = S72001AY\n", "BK", "HI*BK>S72001A~"},
        HiCase{"DecimalPointAndPoa", true, "I", "70\n  30 = \"250.00 N\"\n", "BK", "HI*BK>25000>>>>>>>N~"},
        HiCase{"ShortCodeHasNoPoa", true, "I", "70\n  30 = 4019\n", "BK", "HI*BK>4019~"},
        HiCase{"NoPrincipalNoSegment", false, "I", "70\n  55 = V5789\n  59 = E8889\n", "BK", ""},
        HiCase{"Admitting4010Inpatient", false, "I", "70\n  30 = \"4280   Y\"\n  55 = V5789\n", "BK",
               "HI*BK>4280*BJ>V5789~"},
        HiCase{"Admitting4010Outpatient", false, "O", "70\n  30 = 4280\n  55 = R509\n", "BK",
               "HI*BK>4280*ZZ>R509~"},
        HiCase{"Admitting4010Qualifier", false, "I", "70\n  29 = ZZ\n  30 = 4280\n  55 = R509\n", "BK",
               "HI*BK>4280*ZZ>R509~"},
        HiCase{"Reason4010", false, "I", "70\n  30 = 4280\n  56 = R509\n  59 = \"E8889  W\"\n", "BK",
               "HI*BK>4280*ZZ>R509*BN>E8889~"},
        HiCase{"AdmittingQualified", true, "O", "70\n  29 = ABJ\n  55 = V5789\n", "ABJ", "HI*ABJ>V5789~"},
        HiCase{"AdmittingInpatient", true, "I", "70\n  55 = V57.89\n", "BJ", "HI*BJ>V5789~"},
        HiCase{"AdmittingNotOutpatient", true, "O", "70\n  55 = V5789\n", "BJ", ""},
        HiCase{"AdmittingNotReason", true, "I", "70\n  29 = ZZ\n  55 = V5789\n", "BJ", ""},
        HiCase{"ReasonsWithoutRepeat", true, "O", "70\n  55 = R1011\n  56 = R1011\n  57 = R509\n", "PR",
               "HI*PR>R1011*PR>R509~"},
        HiCase{"ReasonsRepeatEachOther", true, "O", "70\n  55 = R1011\n  56 = R509\n  57 = R509\n", "APR",
               "HI*APR>R1011*APR>R509*APR>R509~"},
        HiCase{"ReasonsAtMostThree", true, "I",
               "70\n  29 = ZZ\n  55 = R1011\n  56 = R509\n  57 = R51\n  58 = R52\n", "PR",
               "HI*PR>R1011*PR>R509*PR>R51~"},
        HiCase{"ReasonsWithoutFirst", true, "I", "70\n  55 = V5789\n  57 = R509\n", "PR", "HI*PR>R509~"},
        HiCase{"ExternalCauses", true, "I", "70\n  59 = \"E8889  W\"\n  61 = E9170\n", "BN",
               "HI*BN>E8889>>>>>>>W*BN>E9170~"},
        HiCase{"DiagnosisRelatedGroup", true, "I", "", "DR", "HI*DR>470~"},
        HiCase{"OtherDiagnoses4010", false, "I", "70\n  31 = \"401.9  Y\"\n  33 = 4280\n", "BF",
               "HI*BF>4019*BF>4280~"},
        HiCase{"OtherDiagnosesTwelvePerSegment", true, "I",
               "70\n  31 = \"D01    Y\"\n  32 = D02\n  33 = D03\n  34 = D04\n  35 = D05\n  36 = D06\n"
               "  37 = D07\n  38 = D08\n  39 = D09\n  40 = D10\n  41 = D11\n  42 = D12\n  43 = D13\n"
               "  44 = D14\n  45 = D15\n  46 = D16\n  47 = D17\n  48 = D18\n  49 = D19\n  50 = D20\n"
               "  51 = D21\n  52 = D22\n  53 = D23\n  54 = \"D24    N\"\n",
               "ABF",
               "HI*ABF>D01>>>>>>>Y*ABF>D02*ABF>D03*ABF>D04*ABF>D05*ABF>D06*ABF>D07*ABF>D08*ABF>D09*ABF>D10"
               "*ABF>D11*ABF>D12~"
               "HI*ABF>D13*ABF>D14*ABF>D15*ABF>D16*ABF>D17*ABF>D18*ABF>D19*ABF>D20*ABF>D21*ABF>D22*ABF>D23"
               "*ABF>D24>>>>>>>N~"},
        HiCase{"ThirteenthStartsASegment", false, "I",
               "70\n  31 = D01\n  32 = D02\n  33 = D03\n  34 = D04\n  35 = D05\n  36 = D06\n"
               "  37 = D07\n  38 = D08\n  39 = D09\n  41 = D11\n  42 = D12\n  43 = D13\n  54 = D24\n",
               "BF",
               "HI*BF>D01*BF>D02*BF>D03*BF>D04*BF>D05*BF>D06*BF>D07*BF>D08*BF>D09*BF>D11*BF>D12*BF>D13~"
               "HI*BF>D24~"},
        HiCase{"PrincipalProcedure", false, "I", "70\n  13 = 3722\n  14 = 20261021\n", "BR",
               "HI*BR>3722>D8>20261021~"},
        HiCase{"PrincipalProcedureZeroDate", true, "I", "70\n  13 = 0DTJ4ZZ\n  14 = 00000000\n", "BBR",
               "HI*BBR>0DTJ4ZZ~"},
        HiCase{"OtherProcedures", false, "O",
               "70\n  71 = \"8872   20261022\"\n  72 = \"9904   00000000\"\n  73 = \"       20261022\"\n"
               "  74 = 99213\n",
               "BO", "HI*BO>8872>D8>20261022*BO>9904*BO>99213~"},
        HiCase{"OccurrenceSpans", false, "I",
               "40\n  22 = 70\n  23 = 20261001\n  24 = 20261005\n  25 = 00\n  26 = 20261002\n"
               "  53 = 71\n  54 = 00000000\n  56 = 72\n  57 = 20261010\n  58 = 00000000\n",
               "BI", "HI*BI>70>RD8>20261001-20261005*BI>72>RD8>20261010-20261010~"},
        HiCase{"SpansOfTheFirst40Only", true, "I",
               "40\n  22 = 70\n  23 = 20261001\n40\n  22 = 74\n  23 = 20261003\n", "BI",
               "HI*BI>70>RD8>20261001-20261001~"},
        HiCase{"Occurrences", true, "I",
               "40\n  8 = 01\n  9 = 20261001\n  10 = 02\n  11 = 20261002\n  12 = 03\n  13 = 20261003\n"
               "  14 = 04\n  15 = 20261004\n  16 = 05\n  17 = 20261005\n  18 = 06\n  19 = 20261006\n"
               "  20 = 00\n  21 = 20261007\n  35 = 08\n  36 = 20261008\n  37 = 09\n  38 = 00000000\n"
               "  39 = 10\n  40 = 20261010\n  41 = 11\n  42 = 20261011\n  43 = 12\n  44 = 20261012\n"
               "  45 = 13\n  46 = 20261013\n  47 = 14\n  48 = 20261014\n  49 = 15\n  50 = 20261015\n"
               "  51 = 16\n  52 = 20261016\n",
               "BH",
               "HI*BH>01>D8>20261001*BH>02>D8>20261002*BH>03>D8>20261003*BH>04>D8>20261004"
               "*BH>05>D8>20261005*BH>06>D8>20261006*BH>08>D8>20261008*BH>10>D8>20261010"
               "*BH>11>D8>20261011*BH>12>D8>20261012*BH>13>D8>20261013*BH>14>D8>20261014~"
               "HI*BH>15>D8>20261015*BH>16>D8>20261016~"},
        HiCase{"ValueCodes", true, "I",
               "41\n  16 = 01\n  17 => 12345\n  18 = 00\n  19 => 500\n  38 = 80\n  39 => 0\n"
               "  53 = A1\n  54 => 1234567890123\n",
               "BE", "HI*BE>01>>>123.45*BE>80>>>0*BE>A1>>>12345678901.23~"},
        HiCase{"ConditionCodes", true, "I", "41\n  4 = 01\n  5 = 00\n  13 = 17\n  41 = A1\n  46 = X0\n", "BG",
               "HI*BG>01*BG>17*BG>A1*BG>X0~"},
        HiCase{"UnknownQualifier", true, "I", "70\n  30 = 4019\n", "ZZ", ""}),
    [](const ::testing::TestParamInfo<HiCase>& info) { return std::string(info.param.name); });

// The claim's code list calls by version and code set: ICD-10 qualifiers
// only in 005010 with code set "0"; 004010 CPT-4 or HCPCS coding names the
// procedures BP/BO.
struct CodeSetCase {
    const char* name;
    bool is5010;
    // Added to the end of the 70 record, so these lines are its fields: 95 sets the code set of
    // the diagnoses, 96 that of the procedures, and 27 the 004010 procedure coding.
    const char* records;
    // The segments in the order written. 005010 gives the principal, admitting and external cause
    // codes a segment each, while 004010 puts them in one.
    const char* expected;
};

class CodeSets : public ::testing::TestWithParam<CodeSetCase> {};

TEST_P(CodeSets, ChoosesTheQualifiers) {
    const CodeSetCase& c = GetParam();
    // Each field gets its own code, so the output shows where it came from: A01 principal, A02
    // other, A03 admitting and A04 external cause, then P01 principal and P02 other procedure.
    // Kind "I" keeps A03 an admitting diagnosis, and the procedures have no dates, so no D8 part
    // follows them.
    std::string records = std::string("20\n  3 = P1\n  28 = I\n70\n  30 = A01\n  31 = A02\n  55 = A03\n"
                                      "  59 = A04\n  13 = P01\n  71 = P02\n") +
                          c.records;
    // Runs the whole sequence of code lists, so a list that is missing, added or out of order
    // fails the case too.
    EXPECT_EQ(written(records, c.is5010, inst::write_claim_codes), c.expected);
}

// Icd9In5010 also sets 27 to 4 and still gets BR and BQ, since that field does not change the
// qualifiers in 005010. DiagnosesIcd10ProceduresNot leaves 96 empty, which shows that the two code
// sets are chosen separately.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodeSets,
    ::testing::Values(
        CodeSetCase{"Icd10In5010", true, "  95 = 0\n  96 = 0\n",
                    "HI*ABK>A01~HI*ABJ>A03~HI*ABN>A04~HI*ABF>A02~HI*BBR>P01~HI*BBQ>P02~"},
        CodeSetCase{"Icd9In5010", true, "  95 = 9\n  96 = 9\n  27 = 4\n",
                    "HI*BK>A01~HI*BJ>A03~HI*BN>A04~HI*BF>A02~HI*BR>P01~HI*BQ>P02~"},
        CodeSetCase{"DiagnosesIcd10ProceduresNot", true, "  95 = 0\n",
                    "HI*ABK>A01~HI*ABJ>A03~HI*ABN>A04~HI*ABF>A02~HI*BR>P01~HI*BQ>P02~"},
        CodeSetCase{"Only5010HasIcd10", false, "  95 = 0\n  96 = 0\n",
                    "HI*BK>A01*BJ>A03*BN>A04~HI*BF>A02~HI*BR>P01~HI*BQ>P02~"},
        CodeSetCase{"Hcpcs4010", false, "  27 = 5\n", "HI*BK>A01*BJ>A03*BN>A04~HI*BF>A02~HI*BP>P01~HI*BO>P02~"}),
    [](const ::testing::TestParamInfo<CodeSetCase>& info) { return std::string(info.param.name); });

}  // namespace
