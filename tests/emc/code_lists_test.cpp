// SPDX-License-Identifier: Apache-2.0
#include "emc/code_lists.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/emc/record_builder.h"

namespace {

using namespace emc;
using emctest::file_of;
using emctest::inst;
using emctest::prof;

// Puts the three records AA0, BA0 and CA0 ahead of the claim's own records and reads the whole as
// one file, so a test lists only what belongs to its claim. The table is returned just as the read
// left it; a test that depends on one payer or line must select it first.
ClaimTable read_prof(const std::vector<std::string>& claim) {
    ClaimTable t(emctest::uniform_spec(Dialect::Professional));
    std::vector<std::string> lines{prof("AA0"), prof("BA0"), prof("CA0")};
    lines.insert(lines.end(), claim.begin(), claim.end());
    std::istringstream in(file_of(lines));
    // The ASSERT macros return without a value and so do not compile in a function that returns a
    // table. A failed read is therefore reported here, but the calling test still runs on with the
    // table.
    EXPECT_EQ(t.read_EMC_claim(in), 0);
    return t;
}

// The institutional counterpart of read_prof: records 01, 10 and 20 come first, and the spec is
// built for the other dialect.
ClaimTable read_inst(const std::vector<std::string>& claim) {
    ClaimTable t(emctest::uniform_spec(Dialect::Institutional));
    std::vector<std::string> lines{inst("01"), inst("10"), inst("20")};
    lines.insert(lines.end(), claim.begin(), claim.end());
    std::istringstream in(file_of(lines));
    EXPECT_EQ(t.read_EMC_claim(in), 0);
    return t;
}

TEST(CodeList, ClaimCodesOfTheCurrentPayerWithDefaultQualifier) {
    ClaimTable t = read_prof({
        prof("DA0"), prof("DAM", {{6, "REF-A"}, {7, "EA"}, {8, "PAYER9"}}), prof("DAM", {{6, "REF-B"}}),
        prof("DA0"), prof("DAM", {{6, "REF-C"}, {7, "1W"}}),
    });
    // The selected DA0 decides whose DAM records are taken, so the selection has to come before
    // the build. With the first one current, the list takes REF-A and REF-B and stops short of
    // REF-C.
    t.select_EMC_record(rt::DA0, kFirst);
    ClaimCodeList list = build_code_list(t, kClaimCodes, false);
    EXPECT_EQ(list[0].value, "REF-A");
    EXPECT_EQ(list[0].qualifier, "EA");
    EXPECT_EQ(list[0].other_payer_id, "PAYER9");
    EXPECT_EQ(list[1].value, "REF-B");
    EXPECT_EQ(list[1].qualifier, "G1");  // EA0-24 empty
    EXPECT_EQ(list[2].value, "");        // the second payer's DAM is not taken

    // The flag changes only the default: REF-B has no field 7, so it gets "G1" with false and "9F"
    // with true. REF-A keeps its own "EA".
    EXPECT_EQ(build_code_list(t, kClaimCodes, true)[1].qualifier, "9F");
    t.select_EMC_record(rt::DA0, kLast);
    list = build_code_list(t, kClaimCodes, false);
    EXPECT_EQ(list[0].value, "REF-C");
    EXPECT_EQ(list[1].value, "");
}

// The only DAM follows the second DA0 while the first is current. The records of a later payer
// must not stand in for missing ones, so every entry stays blank and a search for the qualifier
// that DAM carries fails too.
TEST(CodeList, CodesOfAnotherPayerOnlyGiveAnEmptyList) {
    ClaimTable t = read_prof({prof("DA0"), prof("DA0"), prof("DAM", {{6, "REF-C"}, {7, "1W"}})});
    t.select_EMC_record(rt::DA0, kFirst);
    ClaimCodeList list = build_code_list(t, kClaimCodes, false);
    for (const auto& e : list) EXPECT_EQ(e.value, "");
    EXPECT_EQ(find_code(list, "1W", "", 0), -1);
}

// Thirty JAN records are offered and the list holds twenty-five, so index 24 has LINEREF24 and
// LINEREF25 to LINEREF29 are dropped without an error. The flag is true here, yet the qualifier
// stays empty: the defaults used for claim codes do not apply to line codes.
TEST(CodeList, LineCodesStopAtTwentyFiveAndKeepNoDefault) {
    std::vector<std::string> claim{prof("FA0")};
    for (int i = 0; i < 30; ++i) {
        std::string v = "LINEREF" + std::to_string(i);
        claim.push_back(prof("JAN", {{7, v}}));
    }
    ClaimTable t = read_prof(claim);
    ClaimCodeList list = build_code_list(t, kLineCodes, true);
    EXPECT_EQ(list[24].value, "LINEREF24");
    EXPECT_EQ(list[0].qualifier, "");
}

TEST(CodeList, FindCode) {
    ClaimCodeList list{};
    list[0] = {"111", "EA", ""};
    list[1] = {"222", "G1", ""};
    list[2] = {"333", "EA", ""};
    list[24] = {"999", "EA", ""};
    // An empty value argument matches whatever value the entry has, so only the qualifier counts.
    // The last argument is the first index to look at, and that index is included; a caller steps
    // through all matches by passing the last result plus one.
    EXPECT_EQ(find_code(list, "EA", "", 0), 0);
    EXPECT_EQ(find_code(list, "EA", "", 1), 2);
    // Entries 3 to 23 are empty here, and the search still reaches 24. An empty entry is passed
    // over and does not end the list.
    EXPECT_EQ(find_code(list, "EA", "", 3), 24);
    EXPECT_EQ(find_code(list, "EA", "333", 0), 2);
    // Qualifier and value must match in the same entry. "G1" is at index 1 and "333" at index 2,
    // so together they match nothing.
    EXPECT_EQ(find_code(list, "G1", "333", 0), -1);
    // A start index just past the last entry is allowed and finds nothing, which lets a caller go
    // on from a match at index 24 without a check of its own.
    EXPECT_EQ(find_code(list, "EA", "", 25), -1);
    EXPECT_EQ(find_code(list, "XX", "", 0), -1);
}

// Each DC2 holds qualifier and amount pairs from field 5 on. An empty qualifier ends its own
// record only: the first DC2 gives "D" and stops at field 7, so "EAF" in field 9 is lost, but the
// second DC2 still adds "B6" and "T". "XX" belongs to the next payer and stays out.
TEST(AmountTable, PairsEndAtTheFirstEmptyQualifier) {
    ClaimTable t = read_prof({
        prof("DA0"),
        prof("DC2", {{5, "D"}, {6, "0001250"}, {9, "EAF"}, {10, "0000100"}}),  // field 7 empty
        prof("DC2", {{5, "B6"}, {6, "0000000"}, {7, "T"}, {8, "000010}"}}),
        prof("DA0"), prof("DC2", {{5, "XX"}, {6, "0000100"}}),
    });
    t.select_EMC_record(rt::DA0, kFirst);
    AmountTable a = build_amount_table(t);
    EXPECT_EQ(a[0].qualifier, "D");
    // Amounts have two implied decimals and lose their trailing zeros: 0001250 is 12.50 and
    // becomes "12.5".
    EXPECT_EQ(a[0].amount, "12.5");
    EXPECT_EQ(a[1].qualifier, "B6");
    EXPECT_EQ(a[1].amount, "0");
    EXPECT_EQ(a[2].qualifier, "T");
    // The closing brace is a zoned sign that stands for a last digit 0 and a minus: "000010}" is
    // -0000100, or -1.00, which is written "-1".
    EXPECT_EQ(a[2].amount, "-1");
    EXPECT_EQ(a[3].qualifier, "");
    EXPECT_EQ(find_amount(a, "EAF", 0), -1);
    EXPECT_EQ(find_amount(a, "T", 0), 2);
    EXPECT_EQ(find_amount(a, "D", 1), -1);

    EXPECT_EQ(build_amount_table(t, true)[1].amount, "Z");  // the 2320 form marks zeros
}

TEST(AmountTable, InstitutionalFromThePayersThirtyNine) {
    ClaimTable t = read_inst({inst("30"), inst("39", {{5, "D"}, {6, "0000500"}}), inst("30"),
                              inst("39", {{5, "EAF"}, {6, "0000700"}})});
    // Occurrences count from 1, so 2 selects the second record 30 and only the 39 after that one
    // is read.
    t.select_EMC_record(it(30), 2);
    AmountTable a = build_amount_table(t);
    EXPECT_EQ(a[0].qualifier, "EAF");
    EXPECT_EQ(a[0].amount, "7");
    EXPECT_EQ(a[1].qualifier, "");

    // Rebuilt in place for the next payer: nothing of the last one is left.
    a[1] = {"A8", "3"};
    t.select_EMC_record(it(30), 1);
    // This overload fills the caller's table instead of returning a new one. The "A8" planted at
    // index 1 lies past the single new entry, so it would still be found if the build only
    // overwrote what it needs.
    build_amount_table(t, true, a);
    EXPECT_EQ(a[0].qualifier, "D");
    EXPECT_EQ(a[0].amount, "5");
    EXPECT_EQ(find_amount(a, "A8", 0), -1);
    EXPECT_EQ(a[1].amount, "");
}

// Fields 5 to 43 in steps of two make 20 pairs a record, 60 in three records, of which 51 are
// kept. Q0 fills indexes 0 to 19, Q1 20 to 39 and Q2 the rest, so index 39 is the last Q1 and
// index 50 the eleventh Q2. The last nine pairs are dropped.
TEST(AmountTable, AtMostFiftyOneAmounts) {
    std::vector<std::string> claim{prof("DA0")};
    for (int r = 0; r < 3; ++r) {
        std::string line = prof("DC2");
        for (int f = 5; f <= 43; f += 2) {
            emctest::place(line, Dialect::Professional, f, "Q" + std::to_string(r));
            emctest::place(line, Dialect::Professional, f + 1, "0000100");
        }
        claim.push_back(line);
    }
    ClaimTable t = read_prof(claim);
    AmountTable a = build_amount_table(t);
    EXPECT_EQ(a[50].qualifier, "Q2");
    EXPECT_EQ(a[50].amount, "1");
    EXPECT_EQ(a[39].qualifier, "Q1");
}

// A DC1 holds groups of four fields from field 5 on: group code, reason, amount and quantity. As
// with the amounts, an empty group code ends the record, so the "CO" in field 13 is not reached
// and the search for a second "CO" fails.
TEST(AdjustmentTable, ClaimGroupsOfTheCurrentPayer) {
    ClaimTable t = read_prof({
        prof("DA0"),
        prof("DC1", {{5, "CO"}, {6, "45"}, {7, "0001000"}, {8, "0001000"},
                     {9, "PR"}, {10, "1"}, {11, "000050}"}, {12, ""}}),
        prof("DC1", {{5, "OA"}, {6, "23"}, {7, "0000100"}, {13, "CO"}}),  // group 9-12 empty: ends the record
    });
    AdjustmentTable a = build_adjustment_table(t);
    // ASSERT stops the test when the size is wrong. This table is only as long as what was found,
    // so the indexes below would otherwise run past its end.
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].group_code, "CO");
    EXPECT_EQ(a[0].reason_code, "45");
    EXPECT_EQ(a[0].amount, "10");
    // Amount and quantity have the same digits, 0001000, but differ in their implied decimals: two
    // give 10 and three give 1.
    EXPECT_EQ(a[0].quantity, "1");
    EXPECT_EQ(a[1].amount, "-5");
    EXPECT_EQ(a[1].quantity, "");
    EXPECT_EQ(a[2].group_code, "OA");
    EXPECT_EQ(find_adjustment(a, "CO", 0), 0);
    EXPECT_EQ(find_adjustment(a, "CO", 1), -1);
    EXPECT_EQ(find_adjustment(a, "OA", 0), 2);
}

// Key "K1" occurs under both FA0 records, so the key alone is not enough: the selected FA0 limits
// the search to its own FC2 records. The first gives one adjustment, as "K2" is passed over, and
// the last gives two from two records. The groups start at field 7 here because field 5 holds the
// key.
TEST(AdjustmentTable, ProfessionalLineAdjustmentsByKey) {
    ClaimTable t = read_prof({
        prof("FA0"), prof("FC1"), prof("FC2", {{5, "K1"}, {7, "CO"}, {8, "45"}, {9, "0000100"}}),
        prof("FC2", {{5, "K2"}, {7, "PR"}, {8, "1"}, {9, "0000200"}}),
        prof("FA0"), prof("FC2", {{5, "K1"}, {7, "OA"}, {8, "2"}, {9, "0000300"}}),
        prof("FC2", {{5, "K1"}, {7, "PI"}, {8, "3"}, {9, "0000400"}}),
    });
    t.select_EMC_record(rt::FA0, kFirst);
    AdjustmentTable a = build_line_adjustment_table(t, "K1");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].group_code, "CO");
    t.select_EMC_record(rt::FA0, kLast);
    a = build_line_adjustment_table(t, "K1");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[1].group_code, "PI");
    EXPECT_EQ(a[1].amount, "4");
}

// The parent is passed as a position, not taken from the current selection. From there the walk
// looks at children of the given type and relies on their keys being in ascending order: it passes
// over smaller keys, takes equal ones and ends at the first greater one.
TEST(AdjustmentTable, InstitutionalLineAdjustmentsWalkInKeyOrder) {
    ClaimTable t = read_inst({
        inst("50"), inst("59", {{5, "2"}, {7, "CO"}, {8, "1"}, {9, "0000100"}}),  // earlier line: passed over
        inst("60"), inst("59", {{5, "1"}, {7, "OA"}, {8, "2"}, {9, "0000200"}}),  // 59 under the 60
        inst("69", {{5, "1"}, {7, "PR"}, {8, "3"}, {9, "0000300"}}),
        inst("69", {{5, "2"}, {7, "CO"}, {8, "4"}, {9, "0000400"}, {11, "PR"}, {12, "5"}}),
        inst("69", {{5, "1"}, {7, "PI"}, {8, "6"}, {9, "0000600"}}),  // after a greater key: not reached
        inst("60"), inst("69", {{5, "1"}, {7, "CR"}, {8, "7"}, {9, "0000700"}}),
    });
    const int line1 = t.first(it(60));
    // For key "1" the first 69 gives "PR" and the next has key "2", which ends the walk, so "PI"
    // is left out although its key matches. The 59 under the same 60 also has key "1" but is of
    // another type.
    AdjustmentTable one = build_line_adjustment_table(t, it(69), line1, "1");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].group_code, "PR");
    AdjustmentTable two = build_line_adjustment_table(t, it(69), line1, "2");
    // Both entries come from one record, with its groups at fields 7 and 11.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].group_code, "PR");
    EXPECT_EQ(two[1].reason_code, "5");
    EXPECT_EQ(build_line_adjustment_table(t, it(69), t.last(it(60)), "1")[0].group_code, "CR");
    EXPECT_EQ(build_line_adjustment_table(t, it(59), t.first(it(50)), "2")[0].group_code, "CO");
    // Position 0 as the parent gives an empty table.
    EXPECT_TRUE(build_line_adjustment_table(t, it(69), 0, "1").empty());
}

// Empty is class 0, exactly "24", "34" or "XX" is class 1, and anything else is class 2. "X" and
// "XXX" show that the whole qualifier is compared and not a part of it.
TEST(QualifierTests, Class) {
    EXPECT_EQ(qualifier_class(""), 0);
    for (const char* q : {"24", "34", "XX"}) EXPECT_EQ(qualifier_class(q), 1) << q;
    for (const char* q : {"EI", "SY", "0B", "X", "XXX"}) EXPECT_EQ(qualifier_class(q), 2) << q;
}

TEST(QualifierTests, InList) {
    struct Case {
        const char* qualifier;
        const char* list;
        bool result;
        const char* rewritten;
    };
    // The qualifier is trimmed and compared whole between the bars, so "B" does not match "|0B|".
    // "1B" and "1E" are not listed themselves but are accepted as "G2" and rewritten to it, while
    // "1G" is listed and stays as it is.
    for (const Case& c : {Case{" 1B ", "|0B|1G|G2|LU|", true, "G2"}, Case{"1E", "|0B|G2|", true, "G2"},
                          Case{"1G", "|0B|1G|G2|LU|", true, "1G"}, Case{"EI", "|0B|1G|G2|LU|", false, "EI"},
                          Case{"PXC", "|EI|SY|ZZ|PXC|0B|1G|G2|LU|", true, "PXC"},
                          Case{"", "|EI|SY|", false, ""}, Case{"B", "|0B|", false, "B"}}) {
        // The function may rewrite its argument, so each case works on a string of its own.
        std::string q = c.qualifier;
        EXPECT_EQ(qualifier_in_list(q, c.list), c.result) << c.qualifier;
        EXPECT_EQ(q, c.rewritten);
    }
}

// An identifier is known only when it appears with the same qualifier, as the primary or in the
// secondary list, which ends at its first empty entry. With either part empty the answer is false,
// so a caller does not add a blank identifier.
TEST(QualifierTests, IdentifierIsNew) {
    ProviderSlot slot;
    slot.primary_identifier = "1234567893";
    slot.primary_qualifier = "XX";
    slot.secondary[0] = {"A100", "G2"};
    slot.secondary[1] = {"B200", "EI"};
    slot.secondary[3] = {"HIDDEN", "LU"};  // after an empty entry: not part of the list
    EXPECT_FALSE(identifier_is_new(slot, "XX", "1234567893"));
    EXPECT_TRUE(identifier_is_new(slot, "XX", "9999999999"));
    EXPECT_TRUE(identifier_is_new(slot, "24", "1234567893"));
    EXPECT_FALSE(identifier_is_new(slot, "G2", "A100"));
    EXPECT_FALSE(identifier_is_new(slot, "EI", "B200"));
    EXPECT_TRUE(identifier_is_new(slot, "G2", "B200"));
    EXPECT_TRUE(identifier_is_new(slot, "LU", "HIDDEN"));
    EXPECT_FALSE(identifier_is_new(slot, "", "A100"));
    EXPECT_FALSE(identifier_is_new(slot, "G2", ""));
}

TEST(QualifierTests, NormalizeRelationship) {
    struct Case {
        const char* code;
        bool dental, is5010;
        const char* expected;
    };
    // The dental rule goes before the 5010 rule: "17" with both flags becomes "19", not "G8".
    // Dental "24" has no mapping of its own, so the 5010 rule turns it into "G8", as it does an
    // empty code. Without either flag "17" stays unchanged.
    for (const Case& c : {Case{"17", true, false, "19"}, Case{"17", false, true, "G8"},
                          Case{"17", true, true, "19"}, Case{"43", true, false, "19"},
                          Case{"10", true, false, "19"}, Case{"23", true, false, "76"},
                          Case{"24", true, true, "G8"}, Case{"17", false, false, "17"},
                          Case{"18", false, true, "18"}, Case{"53", false, true, "53"},
                          Case{"", false, true, "G8"}, Case{"01", true, true, "01"}}) {
        std::string code = c.code;
        normalize_relationship(code, c.dental, c.is5010);
        EXPECT_EQ(code, c.expected) << c.code << " dental=" << c.dental << " 5010=" << c.is5010;
    }
}

TEST(ProviderIds, PrimaryIn004010FallsBackToEmployerNumber) {
    ClaimTable t = read_inst({inst("80"), inst("81", {{5, "ATT"}, {6, "12-3456789"}, {7, "EI"}}),
                              inst("81", {{5, "OPR"}, {6, "1234567893"}, {7, "XX"}}),
                              inst("81", {{5, "ATT"}, {6, ""}, {7, "SY"}}),
                              inst("81", {{5, "ATT"}, {6, "LIC-9"}, {7, "0B"}})});
    ProviderIdList list = build_provider_ids(t, "ATT", false);
    EXPECT_EQ(list[0].identifier, "12-3456789");
    EXPECT_EQ(list[1].identifier, "LIC-9");  // the empty identifier does not count
    EXPECT_EQ(list[2].identifier, "");
    // No "XX" or "24" is in the list, so the "EI" entry is chosen. The call changes the list: the
    // entry is marked used and its qualifier becomes "24". Choose the primary before asking for
    // secondaries, or next_secondary_id would hand out the same entry.
    EXPECT_EQ(choose_primary_id(list, true, false), 0);
    EXPECT_EQ(list[0].qualifier, "24");
    EXPECT_TRUE(list[0].used);
    EXPECT_EQ(next_secondary_id(list), 1);
    // Each call marks the entry it returns, so repeated calls walk the list once and then give -1.
    EXPECT_EQ(next_secondary_id(list), -1);
    // 005010 looks for "XX" only.
    ProviderIdList again = build_provider_ids(t, "ATT", true);
    EXPECT_EQ(choose_primary_id(again, true, true), -1);
}

TEST(ProviderIds, Rewrites5010QualifiersAndDropsOthers) {
    ClaimTable t = read_inst({inst("81", {{5, "ATT"}, {6, "C100"}, {7, "1C"}}),
                              inst("81", {{5, "ATT"}, {6, "E200"}, {7, "EI"}}),
                              inst("81", {{5, "ATT"}, {6, "Z300"}, {7, "ZZA"}}),
                              inst("81", {{5, "ATT"}, {6, "24-1"}, {7, "24"}})});
    // In 005010 the qualifiers are settled while the list is built: "1C" becomes "G2", while "EI"
    // and "24" are dropped. The entries kept close up, so "ZZA" moves to index 1.
    ProviderIdList list = build_provider_ids(t, "ATT", true);
    EXPECT_EQ(list[0].qualifier, "G2");
    EXPECT_EQ(list[0].identifier, "C100");
    EXPECT_EQ(list[1].qualifier, "ZZA");
    EXPECT_EQ(list[2].identifier, "");
    EXPECT_EQ(choose_primary_id(list, true, true), -1);
    EXPECT_EQ(next_secondary_id(list), 0);

    // The 004010 build keeps all four records with the qualifiers they were read with, so the
    // indexes differ from those of the 005010 list. Only the entry chosen as primary could be
    // rewritten; "EI" goes out as a secondary unchanged.
    ProviderIdList in4010 = build_provider_ids(t, "ATT", false);
    EXPECT_EQ(in4010[0].qualifier, "1C");
    EXPECT_EQ(choose_primary_id(in4010, true, false), 3);  // "24" before "EI"
    EXPECT_EQ(next_secondary_id(in4010), 0);
    EXPECT_EQ(next_secondary_id(in4010), 1);
    EXPECT_EQ(in4010[1].qualifier, "EI");
}

TEST(ProviderIds, ChildRecordsOfOneServiceRecord) {
    ClaimTable t = read_inst({inst("60"), inst("64", {{4, "RNDL"}, {5, "1111111111"}, {6, "XX"}, {7, "P1"}}),
                              inst("64", {{4, "REFL"}, {5, "2222222222"}, {6, "XX"}}),
                              inst("64", {{4, "RNDL"}, {5, "S1"}, {6, "1H"}, {7, "P2"}}),
                              inst("64", {{4, "RNDL"}, {5, "S2"}, {6, "ZZA"}}),
                              inst("60"), inst("64", {{4, "RNDL"}, {5, "3333333333"}, {6, "XX"}})});
    // Only the 64 records under the first 60 with "RNDL" in field 4 are taken, so "REFL" and the
    // records of the second 60 stay out. "1H" is rewritten to "G2".
    ProviderIdList list = build_provider_ids(t, it(64), t.first(it(60)), "RNDL", true);
    EXPECT_EQ(list[0].identifier, "1111111111");
    EXPECT_EQ(list[0].other_payer_id, "P1");
    EXPECT_EQ(list[1].qualifier, "G2");
    EXPECT_EQ(list[2].identifier, "");  // "ZZA" is not kept for line providers
    // The last argument asks for the match to be marked used, and a used entry is not found again.
    EXPECT_EQ(find_provider_id(list, "XX", 0, true), 0);
    EXPECT_EQ(find_provider_id(list, "XX", 0, true), -1);  // already used
    // The "G2" entry is at index 1, before the start index.
    EXPECT_EQ(find_provider_id(list, "G2", 2, false), -1);
}

// A list rebuilt in place for another key or parent holds nothing of the
// one before: no entry past the new ones, no used mark, no rewritten
// qualifier, no other-payer identifier, not even from a record read and
// then passed over.
TEST(ProviderIds, ARebuiltListHoldsNothingOfTheLastOne) {
    ClaimTable t = read_inst({inst("81", {{5, "ATT"}, {6, "1234567893"}, {7, "XX"}}),
                              inst("81", {{5, "ATT"}, {6, "EMP1"}, {7, "EI"}}),
                              inst("81", {{5, "ATT"}, {6, "LIC1"}, {7, "0B"}}),
                              inst("81", {{5, "OPR"}, {6, "LIC2"}, {7, "0B"}}),
                              inst("81", {{5, "OPR"}, {6, "DROPPED"}, {7, "EI"}}),  // not kept in 005010
                              inst("60"), inst("64", {{4, "RNDL"}, {5, "S1"}, {6, "0B"}, {7, "P1"}}),
                              inst("64", {{4, "RNDL"}, {5, "S2"}, {6, "1G"}, {7, "P2"}}),
                              inst("60"), inst("64", {{4, "RNDL"}, {5, "S3"}, {6, "LU"}})});
    ProviderIdList list;
    // Leaves three entries, two of which the next calls mark used, so that the shorter rebuild
    // below has something to clear.
    build_provider_ids(t, "ATT", false, list);
    EXPECT_EQ(choose_primary_id(list, true, false), 0);
    EXPECT_EQ(next_secondary_id(list), 1);
    EXPECT_EQ(list[1].qualifier, "EI");

    build_provider_ids(t, "OPR", true, list);
    EXPECT_EQ(list[0].identifier, "LIC2");
    EXPECT_FALSE(list[0].used);
    // The list's own count is the number of entries it holds. It is 1 here although the entry's
    // mark, of the same name, is still false.
    EXPECT_EQ(list.used, 1);
    for (std::size_t i = 1; i < list.size(); ++i) {
        EXPECT_TRUE(list[i].identifier.empty() && list[i].qualifier.empty() && !list[i].used) << i;
    }
    EXPECT_EQ(next_secondary_id(list), 0);
    EXPECT_EQ(next_secondary_id(list), -1);

    build_provider_ids(t, it(64), t.first(it(60)), "RNDL", true, list);
    EXPECT_EQ(list[1].other_payer_id, "P2");
    build_provider_ids(t, it(64), t.last(it(60)), "RNDL", true, list);
    EXPECT_EQ(list[0].identifier, "S3");
    // The record for S3 has no field 7, so the payer "P1" that stood at index 0 must be cleared
    // and not just left unwritten.
    EXPECT_EQ(list[0].other_payer_id, "");
    EXPECT_EQ(list[1].identifier, "");
    EXPECT_EQ(list[1].other_payer_id, "");
    EXPECT_EQ(find_provider_id(list, "1G", 0, false), -1);
}

TEST(ProviderRecords, SameProvider) {
    struct Case {
        ProviderRecord a, b;
        bool same;
    };
    const ProviderRecord smith{"SMITH", "ANN", "", "XX"};
    const ProviderRecord smith_id{"SMITH", "ANN", "1234567893", "XX"};
    // When both records have an identifier it decides alone: "JONES" with another qualifier is the
    // same provider, and the same name with "999" is not. An identifier on one side only means
    // different. With none on either side, names and qualifier must all agree, so two empty
    // records are the same.
    for (const Case& c : {Case{smith, smith, true}, Case{smith_id, {"JONES", "", "1234567893", "24"}, true},
                          Case{smith_id, {"SMITH", "ANN", "999", "XX"}, false}, Case{smith, smith_id, false},
                          Case{smith_id, smith, false}, Case{smith, {"SMITH", "ANNA", "", "XX"}, false},
                          Case{smith, {"SMITH", "ANN", "", "24"}, false}, Case{{}, {}, true}}) {
        EXPECT_EQ(same_provider(c.a, c.b), c.same) << c.a.name << "/" << c.a.identifier << " vs " << c.b.name
                                                   << "/" << c.b.identifier;
    }
    ProviderRecord r = smith_id;
    r.clear();
    EXPECT_TRUE(r.name.empty() && r.identifier.empty() && r.qualifier.empty() && r.first_name.empty());
}

TEST(ServiceLineLists, PaperworkAndAdjudication) {
    ClaimTable t = read_inst({
        inst("50"), inst("55", {{4, "PWK"}, {5, "OZ"}, {6, "EL"}, {7, "AC"}, {9, "CTL1"}}),
        inst("55", {{4, "K3"}, {5, "XX"}}), inst("55", {{4, "PWK"}, {5, "B2"}, {6, "BM"}}),
        inst("58", {{5, "1"}, {6, "PAYER1"}, {7, "0450"}, {8, "99213"}, {10, "25"}, {14, "0001250"},
                    {15, "0001000"}, {17, "20240105"}, {19, "000050}"}}),
        inst("50"), inst("55", {{4, "PWK"}, {5, "77"}}),
    });
    const int line1 = t.first(it(50));
    // Only 55 records with "PWK" in field 4 count. The "K3" record between them leaves no gap, so
    // "B2" is at index 1.
    PaperworkList pwk = build_paperwork_list(t, it(55), line1);
    EXPECT_EQ(pwk[0].report_type, "OZ");
    EXPECT_EQ(pwk[0].control_number, "CTL1");
    EXPECT_EQ(pwk[1].report_type, "B2");
    EXPECT_EQ(pwk[1].qualifier, "");
    EXPECT_EQ(pwk[2].report_type, "");
    EXPECT_EQ(build_paperwork_list(t, it(55), t.last(it(50)))[0].report_type, "77");

    LineAdjudicationList adj = build_line_adjudication_list(t, it(58), line1);
    EXPECT_EQ(adj[0].payer_id, "PAYER1");
    EXPECT_EQ(adj[0].revenue_code, "0450");
    EXPECT_EQ(adj[0].modifiers[0], "25");
    EXPECT_EQ(adj[0].paid_amount, "12.5");
    // Units have three implied decimals, so 0001000 is 1, while the paid amount in field 14 has
    // two.
    EXPECT_EQ(adj[0].units, "1");
    EXPECT_EQ(adj[0].adjudication_date, "20240105");
    EXPECT_EQ(adj[0].remaining_amount, "-5");
    EXPECT_EQ(adj[1].payer_id, "");
    EXPECT_EQ(build_line_adjudication_list(t, it(58), t.last(it(50)))[0].payer_id, "");

    // Rebuilt in place for the second record: nothing of the first is left.
    build_paperwork_list(t, it(55), t.last(it(50)), pwk);
    EXPECT_EQ(pwk[0].report_type, "77");
    EXPECT_EQ(pwk[0].control_number, "");
    EXPECT_EQ(pwk[1].report_type, "");
    // The second 50 has no 58 at all. A build that finds nothing must still empty the list, or the
    // first line's payment would be reported for the second.
    build_line_adjudication_list(t, it(58), t.last(it(50)), adj);
    EXPECT_EQ(adj[0].payer_id, "");
    EXPECT_EQ(adj[0].modifiers[0], "");
    EXPECT_EQ(adj[0].paid_amount, "");
}

}  // namespace
