// SPDX-License-Identifier: Apache-2.0
// Institutional claim table: n-th record selectors, parent rules, passed-over
// record types, the 9999-record limit and the 10-record provider comparison.
#include "emc/claim_table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "emc/fatal_error.h"
#include "tests/emc/fatal_capture.h"
#include "tests/emc/record_builder.h"

namespace {

using namespace emc;
using emctest::file_of;
using emctest::read_failure;
using emctest::inst;

// Checks how a claim table for the institutional dialect reads and navigates a file held in a
// string stream. Most cases join short records into a text, call read_EMC_claim once per claim
// group and then query the table, which holds the group just read. The table and the stream
// advance together, so the order of the reads matters: 0 means a group was loaded and -1 that none
// is left. Where the reader must give up, the cases take the exit code and message from the
// captured fatal error.
ClaimTable inst_table() { return ClaimTable(emctest::uniform_spec(Dialect::Institutional)); }

TEST(InstitutionalReader, NthRecordSelectorsAndParents) {
    ClaimTable t = inst_table();
    std::istringstream in(file_of({
        inst("01"), inst("10"), inst("11"), inst("20", {{2, "CLAIM1"}}),
        inst("30", {{2, "PAYER1"}}), inst("31", {{2, "INSURED1"}}), inst("30", {{2, "PAYER2"}}),
        inst("50"), inst("53", {{2, "NAMES50"}}), inst("60"), inst("63", {{2, "NAMES60"}}),
        inst("61"), inst("67", {{2, "UNDER61"}}),
        inst("20", {{2, "CLAIM2"}}), inst("31", {{2, "ORPHAN"}}), inst("61"), inst("66", {{2, "DRUG61"}}),
        inst("90"), inst("99"),
    }));
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    // Records are numbered from 1 in file order, so the two 30 records are 5 and 7 here. Selector
    // 1 or 2 picks the first or second of them, and 3 finds nothing and gives 0.
    const int payer1 = t.first(it(30)), payer2 = t.last(it(30));
    EXPECT_EQ(t.select_EMC_record(it(30), 1), payer1);
    EXPECT_EQ(t.select_EMC_record(it(30), 2), payer2);
    EXPECT_EQ(t.select_EMC_record(it(30), 3), 0);

    std::string out;
    EXPECT_EQ(t.get_EMC_field(it(30), 2, 2, out), 0);  // institutional accessors return 0
    EXPECT_EQ(out, "PAYER2");
    // A 31 is looked up beneath a 30: kFirst goes through the first payer and kLast through the
    // last, so kLast does not fall back to the 31 that exists under the other payer.
    EXPECT_EQ(t.field(it(31), 2, kFirst), "INSURED1");
    EXPECT_EQ(t.field(it(31), 2, kLast), "");  // the second payer has no 31
    EXPECT_EQ(t.EMC_parent(t.first(it(31))), payer1);
    EXPECT_EQ(t.field(it(53), 2, kFirst), "NAMES50");
    EXPECT_EQ(t.field(it(63), 2, kFirst), "NAMES60");
    // A 61 child is reached through 61 only when no 60 record is selected.
    EXPECT_EQ(t.field(it(67), 2, kFirst), "");
    // The 67 is stored and linked to its 61 even though the field lookup above came back empty.
    EXPECT_EQ(t.EMC_parent(t.first(it(67))), t.first(it(61)));

    // The second 20 opened a new group. Its records replace those of the first claim, which is why
    // no 30 is left, while the trailing 90 and 99 belong to this last group.
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_EQ(t.field(it(20), 2), "CLAIM2");
    EXPECT_EQ(t.field(it(66), 2, kFirst), "DRUG61");
    // Parents are followed per claim group: a 31 before any 30 has none of them.
    EXPECT_EQ(t.EMC_parent(t.first(it(31))), 1);
    EXPECT_EQ(t.count(it(30)), 0);
    EXPECT_EQ(t.count(it(99)), 1);
    EXPECT_EQ(t.read_EMC_claim(in), -1);
}

TEST(InstitutionalReader, UnknownTypesArePassedOverSilently) {
    ClaimTable t = inst_table();
    std::istringstream in(file_of({inst("01"), inst("10"), inst("20"), inst("46", {{2, "LOCAL"}}), "ZZ JUNK",
                                   "5", "  ", inst("30", {{2, "PAYER"}}), "-1", inst("20")}));
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_EQ(t.field(it(30), 2), "PAYER");
    // 01, 10 and 20 take numbers 1 to 3, so the 30 gets 4 only if the four lines before it used no
    // number.
    EXPECT_EQ(t.first(it(30)), 4);  // nothing stored for the passed-over lines
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_EQ(t.read_EMC_claim(in), -1);

    ClaimTable empty_line = inst_table();
    // A wholly empty line is fatal, unlike the line of two blanks passed over above.
    auto e = read_failure(empty_line, file_of({inst("01"), inst("10"), inst("20"), ""}));
    EXPECT_EQ(e.exit_code(), 20);
    EXPECT_EQ(e.message(), "\n\n Blank Record ID on Input File\n Program Terminated");
}

TEST(InstitutionalReader, LineLimitIs995Characters) {
    for (const char* eol : {"\r\n", "\n"}) {
        // Two identifier characters plus 993 make 995. Both line ends are tried to show that
        // neither counts towards the limit.
        std::string longest = "20" + std::string(993, 'X');
        ClaimTable ok = inst_table();
        std::istringstream in(file_of({inst("01"), inst("10"), longest}, eol));
        ASSERT_EQ(ok.read_EMC_claim(in), 0);
        EXPECT_EQ(ok.EMC_record_text(ok.first(it(20))), longest);

        ClaimTable t = inst_table();
        auto e = read_failure(t, file_of({inst("01"), inst("10"), longest + "X"}, eol));
        EXPECT_EQ(e.exit_code(), 18);
        EXPECT_EQ(e.message(), "\n\n Input Record Length Overrun on ID 20X\n Program Terminated");
    }
}

TEST(InstitutionalReader, TableHoldsAtMost9999Records) {
    std::vector<std::string> lines{inst("01"), inst("10"), inst("20")};
    // resize keeps the three header lines and appends 9996 copies of the 41, so the last record
    // lands on number 9999.
    lines.resize(9999, inst("41"));
    ClaimTable ok = inst_table();
    std::istringstream in(file_of(lines));
    ASSERT_EQ(ok.read_EMC_claim(in), 0);
    EXPECT_EQ(ok.last(it(41)), 9999);

    lines.push_back(inst("41"));
    ClaimTable t = inst_table();
    auto e = read_failure(t, file_of(lines));
    EXPECT_EQ(e.exit_code(), 16);
    EXPECT_EQ(e.message(), "\n\n  EMC Claim Table Overflow\n  Program Terminated\n\n");
}

struct ProviderCase {
    // Lengths are of the whole 10 record, identifier included. changed_at is a zero-based index
    // into the second record and must lie below length_b.
    int length_a, length_b;
    int changed_at;  // -1: no character changed
    bool changed;
};

void PrintTo(const ProviderCase& c, std::ostream* os) {
    *os << c.length_a << "/" << c.length_b << " at " << c.changed_at;
}

class InstitutionalProviderChange : public ::testing::TestWithParam<ProviderCase> {};

TEST_P(InstitutionalProviderChange, ComparesTheBatchRecords) {
    const auto& c = GetParam();
    std::string a = "10" + std::string(static_cast<std::size_t>(c.length_a - 2), 'A');
    std::string b = "10" + std::string(static_cast<std::size_t>(c.length_b - 2), 'A');
    if (c.changed_at >= 0) b[static_cast<std::size_t>(c.changed_at)] = 'B';
    ClaimTable t = inst_table();
    // Two batches of two claims each: reads one and two belong to record a, reads three and four
    // to record b. The comparison therefore shows at the third read.
    std::istringstream in(file_of({inst("01"), a, inst("20"), inst("20"), b, inst("20"), inst("20")}));
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_FALSE(t.ProviderChanged);
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_EQ(t.ProviderChanged, c.changed);
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_FALSE(t.ProviderChanged);  // cleared at the second claim of the batch
}

// Pairs in the comments are zero-based offset and length, and the cases sit on the edges. For
// example (413, 116) covers 413 to 528, so a change at 528 counts and one at 529 does not. With
// lengths 420 and 430 that range is cut short, yet a change at 415 is still seen. Cases with -1
// differ at most in length: 612 against 611 counts as changed because just one record reaches
// offset 611.
INSTANTIATE_TEST_SUITE_P(
    Rules, InstitutionalProviderChange,
    ::testing::Values(ProviderCase{200, 200, -1, false}, ProviderCase{200, 200, 7, true},
                      ProviderCase{200, 200, 170, true}, ProviderCase{200, 200, 171, false},
                      ProviderCase{200, 200, 6, false},
                      // One longer than 321, the other not.
                      ProviderCase{300, 330, -1, true}, ProviderCase{321, 330, -1, true},
                      ProviderCase{322, 330, -1, false},
                      // (251, 117) compared only when both are longer than 367.
                      ProviderCase{360, 360, 260, false}, ProviderCase{370, 370, 260, true},
                      ProviderCase{370, 370, 368, false},
                      // (413, 116).
                      ProviderCase{420, 400, -1, true}, ProviderCase{420, 430, 415, true},
                      ProviderCase{600, 600, 528, true}, ProviderCase{600, 600, 529, false},
                      // (611, 10) and (631, 34).
                      ProviderCase{612, 611, -1, true}, ProviderCase{620, 620, 615, true},
                      ProviderCase{700, 700, 625, false}, ProviderCase{632, 631, -1, true},
                      ProviderCase{700, 700, 640, true}, ProviderCase{700, 700, 665, false}));

}  // namespace
