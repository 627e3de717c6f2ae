// SPDX-License-Identifier: Apache-2.0
// Loop records: the association of loop labels with records, field
// references, the hierarchy order and the clear rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "status/loop_records.h"
#include "status/run_context.h"

namespace {

using status::LoopDataStore;
using status::TAnsiRecord;

// A segment as the reader would leave it in CurrentSegment ('*' between elements).
TAnsiRecord Segment(const std::string& text) {
    // The segment identifier is the element at index 0, so the numbers in a field reference equal
    // the indexes here: in "TRN*1*000014420" TRN02 is index 2.
    TAnsiRecord segment;
    std::size_t position = 0, start = 0;
    for (;;) {
        const auto star = text.find('*', start);
        // Without a further star the rest of the text is taken. Adjacent stars give empty elements
        // and so keep later positions right: in "STC*P3:317*20050913**8513.88" the amount lands at
        // index 4.
        segment.Elements[position++] = text.substr(start, star == std::string::npos ? std::string::npos : star - start);
        if (star == std::string::npos) break;
        start = star + 1;
    }
    // The count includes the identifier, so it is one more than the highest index filled.
    segment.FieldCount = static_cast<int>(position);
    return segment;
}

class LookupTest : public ::testing::Test {
protected:
    // Records are filled through CopySegment, not by assignment, so that they keep their own
    // number of positions whatever the length of the text.
    void Put(TAnsiRecord& record, const std::string& text) { status::CopySegment(Segment(text), record); }
    std::string Lookup(const std::string& loop, const std::string& reference) {
        return status::LookupField(store, ':', loop, reference);
    }

    LoopDataStore store;
};

struct LookupCase {
    std::string loop;
    std::string reference;
    // An empty string stands for every kind of miss: a loop or record not found, a qualifier that
    // does not match, a position or component that is not there.
    std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// LookupCase. It makes a failing parameter readable.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.loop << " " << c.reference; }

class LookupFieldTable : public LookupTest, public ::testing::WithParamInterface<LookupCase> {
protected:
    // Runs anew for each parameter on a fresh store, so no case sees what another left behind.
    void SetUp() override {
        Put(store.NM1_2100A, "NM1*PR*2*ABC INSURANCE*****PI*12345");
        Put(store.PER_2100A, "PER*IC*JANE*TE*8005551212*EX*123");
        Put(store.TRN_2200A, "TRN*1*000014420");
        // Two DTP records of one loop differ in their first element. DTP03*009 picks the second,
        // while DTP03 without a qualifier gives the 050 date, the first that matches.
        Put(store.DTP_050_2200A, "DTP*050*D8*20110311");
        Put(store.DTP_009_2200A, "DTP*009*D8*20110312");
        Put(store.NM1_2100C, "NM1*1P*2*HOME HOSPITAL*****XX*1666666661");
        Put(store.REF_2200C[0], "REF*0B*LIC-1");
        // The blanks around the number are deliberate: the lookup of NM109 has to trim them.
        Put(store.NM1_2100D, "NM1*IL*1*SMITH*FRED****MI* 123456789A ");
        Put(store.DMG_2000D, "DMG*D8*19650625*F");
        Put(store.STC_2200D[0], "STC*P3:317*20050913**8513.88");
        // The record at index 0 stays empty, so REF02*BLT succeeds only if the search goes on past
        // an empty record to the next REF.
        Put(store.REF_2200D[1], "REF*BLT*111");
        Put(store.SVC_2220D, "SVC*HC:99203:25*150.00*0.00****1.00");
    }
};

// Qualifiers are matched by position from element 1 on, and an empty one matches anything:
// NM109**2 tests only that element 2 is "2". A component that is not a number, as in SVC01-X,
// returns the whole element, and component 1 of a value without separator is the value itself.
TEST_P(LookupFieldTable, FindsTheValueOrNothing) {
    const auto& c = GetParam();
    EXPECT_EQ(Lookup(c.loop, c.reference), c.expected) << c.loop << " " << c.reference;
}

INSTANTIATE_TEST_SUITE_P(
    Records, LookupFieldTable,
    ::testing::Values(
        LookupCase{"2100A", "NM103", "ABC INSURANCE"}, LookupCase{"2100A", "NM109", "12345"},
        LookupCase{"2100A", "PER04", "8005551212"}, LookupCase{"2100A", "PER06", "123"},
        // Only the loop's own records are searched.
        LookupCase{"2100A", "TRN02", ""}, LookupCase{"2000D", "NM103", ""}, LookupCase{"2100D", "NM103", "SMITH"},
        // Values are trimmed.
        LookupCase{"2100D", "NM109", "123456789A"},
        // Labels are compared exactly.
        LookupCase{"2100a", "NM103", ""}, LookupCase{"2000A", "NM103", ""}, LookupCase{"", "NM103", ""},
        // Qualifiers.
        LookupCase{"2200A", "DTP03*050", "20110311"}, LookupCase{"2200A", "DTP03*009", "20110312"},
        LookupCase{"2200A", "DTP03*472", ""}, LookupCase{"2200A", "DTP03", "20110311"},
        LookupCase{"2200C", "REF02*0B", "LIC-1"}, LookupCase{"2200C", "REF02*1G", ""},
        LookupCase{"2100C", "NM109*1P*2", "1666666661"}, LookupCase{"2100C", "NM109*1P*1", ""},
        LookupCase{"2100C", "NM109**2", "1666666661"}, LookupCase{"2100C", "NM109* 1P *", "1666666661"},
        LookupCase{"2100C", "NM109**1", ""},
        // A qualifier beyond the record's last position places no condition.
        LookupCase{"2200C", "REF02*0B*LIC-1*ANY", "LIC-1"}, LookupCase{"2200C", "REF02*0B*OTHER", ""},
        // Positions beyond the record, components.
        LookupCase{"2200C", "REF03*0B", ""}, LookupCase{"2220D", "SVC01", "HC:99203:25"},
        LookupCase{"2220D", "SVC01-1", "HC"}, LookupCase{"2220D", "SVC01-2", "99203"},
        LookupCase{"2220D", "SVC01-3", "25"}, LookupCase{"2220D", "SVC01-4", ""}, LookupCase{"2220D", "SVC07", "1.00"},
        LookupCase{"2220D", "SVC02-1", "150.00"}, LookupCase{"2220D", "SVC01-X", "HC:99203:25"},
        LookupCase{"2200D", "STC01-2", "317"}, LookupCase{"2200D", "STC04", "8513.88"},
        LookupCase{"2200D", "REF02*BLT", "111"}, LookupCase{"2200D", "REF02*1K", ""},
        LookupCase{"2000D", "DMG03", "F"}, LookupCase{" 2100D", "NM103", ""}, LookupCase{"2100D", " NM104 ", "FRED"}));

TEST_F(LookupTest, TheComponentSeparatorIsTheInterchangeOne) {
    Put(store.SVC_2220D, "SVC*HC>99203*150");
    EXPECT_EQ(status::LookupField(store, '>', "2220D", "SVC01-2"), "99203");
    // With ':' the text "HC>99203" is a single component, so there is no second one to return.
    EXPECT_EQ(status::LookupField(store, ':', "2220D", "SVC01-2"), "");
}

TEST_F(LookupTest, ParsesReferences) {
    // Blanks are trimmed around the reference and its qualifiers, so " " becomes an empty
    // qualifier but keeps its place. The nothing after the last star adds no entry: five stars
    // give four qualifiers.
    const auto parsed = status::ParseFieldReference(" STC10-3 *A* *B**");
    EXPECT_EQ(parsed.Segment, "STC");
    EXPECT_EQ(parsed.Position, 10);
    EXPECT_EQ(parsed.Component, 3);
    EXPECT_EQ(parsed.Qualifiers, (std::vector<std::string>{"A", "", "B", ""}));
    std::string many = "REF02";
    for (int i = 0; i < 25; ++i) many += "*Q";
    // At most 20 qualifiers are kept; the last five of the 25 are dropped without an error.
    EXPECT_EQ(status::ParseFieldReference(many).Qualifiers.size(), 20u);
}

TEST_F(LookupTest, StatusFieldsComeFromTheGivenRecord) {
    Put(store.STC_2200D[1], "STC*F2:88:QC*20050612**150.00*0.00*****RX:1:2:3*A7:21* SEE NOTES ");
    // A status record is passed directly because the loop table reaches just the first STC of a
    // level, and this one is at index 1.
    const auto& record = store.STC_2200D[1];
    EXPECT_EQ(status::LookupStatusField(record, ':', "STC01-3"), "QC");
    EXPECT_EQ(status::LookupStatusField(record, ':', "STC02"), "20050612");
    EXPECT_EQ(status::LookupStatusField(record, ':', "XYZ02"), "20050612");  // the identifier is not compared
    EXPECT_EQ(status::LookupStatusField(record, ':', "STC10-4"), "3");
    EXPECT_EQ(status::LookupStatusField(record, ':', "STC11-1"), "A7");
    EXPECT_EQ(status::LookupStatusField(record, ':', "STC12"), "SEE NOTES");
    EXPECT_EQ(status::LookupStatusField(record, ':', "STC13"), "");  // beyond the record
    EXPECT_EQ(status::LookupStatusField(store.STC_2200D[2], ':', "STC01-1"), "");
}

TEST_F(LookupTest, StatusesPastTheTenthAreKeptAndClearedWithTheLevel) {
    // The address is taken before the list grows. LoopRecordList holds pointers to records, so
    // growth that moved the first STC would leave the table pointing at a dead record.
    const status::TAnsiRecord* first = &store.STC_2200B[0];
    for (int i = 1; i <= 25; ++i) status::CopyStatusSegment(Segment("STC*A1:" + std::to_string(i)), store.STC_2200B);
    ASSERT_EQ(store.STC_2200B.size(), 25u);
    EXPECT_EQ(store.STC_2200B[0].Element(1), "A1:1");
    EXPECT_EQ(store.STC_2200B[9].Element(1), "A1:10");
    EXPECT_EQ(store.STC_2200B[24].Element(1), "A1:25");
    EXPECT_EQ(status::LookupStatusField(store.STC_2200B[24], ':', "STC01-2"), "25");
    // Through the loop table only the first STC of a level is reachable, and
    // it has not moved.
    EXPECT_EQ(&store.STC_2200B[0], first);
    EXPECT_EQ(Lookup("2200B", "STC01-2"), "1");

    // Clearing the level leaves ten empty records, filled again from the first.
    status::ClearLoopData(store, "2000B");
    // The size falls from 25 back to ten, so references to later records must not be kept across a
    // clear.
    ASSERT_EQ(store.STC_2200B.size(), 10u);
    for (const auto& stc : store.STC_2200B) EXPECT_FALSE(stc.HoldsSegment());
    status::CopyStatusSegment(Segment("STC*A2:1"), store.STC_2200B);
    // Reading through the loop table shows that its pointer still reaches the first record after
    // the list was shrunk and refilled.
    EXPECT_EQ(Lookup("2200B", "STC01-1"), "A2");
}

TEST_F(LookupTest, RecordsKeepOnlyTheirPositions) {
    Put(store.REF_2200D[0], "REF*1K*ABC*EXTRA*MORE");
    // Three elements are the identifier plus REF01 and REF02; "EXTRA" and "MORE" are cut off.
    EXPECT_EQ(store.REF_2200D[0].Elements.size(), 3u);
    EXPECT_EQ(Lookup("2200D", "REF02*1K"), "ABC");
    EXPECT_EQ(store.LoopRecordList[46]->LastIndex, 0);
    // Slot 47 is null, so code that walks the list has to test the pointer before using it.
    EXPECT_EQ(store.LoopRecordList[47], nullptr);
    EXPECT_EQ(store.STC_2200D[3].LastIndex, 12);
    EXPECT_EQ(store.SVC_2220D.LastIndex, 7);
    EXPECT_EQ(store.PER_2100A.LastIndex, 8);
}

struct PrecedesCase {
    std::string a, b;
    bool expected;
};

void PrintTo(const PrecedesCase& c, std::ostream* os) { *os << c.a << " " << c.b; }

class LoopOrder : public ::testing::TestWithParam<PrecedesCase> {};

// The letter decides before the number: 2200A precedes 2000B although 2200 is greater. Equal
// labels count as preceding, and a suffix such as "_2" is ignored, so 2000C_2 and 2000C compare as
// equal.
TEST_P(LoopOrder, ComparesLevelLetterThenNumber) {
    const auto& c = GetParam();
    EXPECT_EQ(status::LoopPrecedes(c.a, c.b), c.expected) << c.a << " " << c.b;
}

INSTANTIATE_TEST_SUITE_P(Records, LoopOrder,
                         ::testing::Values(PrecedesCase{"2000A", "2000B", true}, PrecedesCase{"2200A", "2000B", true},
                                           PrecedesCase{"2000B", "2200A", false},
                                           PrecedesCase{"2000C", "2200C", true},
                                           PrecedesCase{"2200C", "2000C", false},
                                           PrecedesCase{"2000C", "2000C", true},
                                           PrecedesCase{"2000C_2", "2000C", true},
                                           PrecedesCase{"2100C", "2000C_2", false},
                                           PrecedesCase{"2200D", "2000E", true},
                                           PrecedesCase{"2200D", "2000D", false}));

// Which records a clear empties: every record is filled, one label cleared.
class ClearTest : public LookupTest {
protected:
    void FillAll() {
        for (auto* record : store.LoopRecordList) {
            // Any text in element 0 makes a record count as filled. Unfilled is skipped so that it
            // stays empty.
            if (record != nullptr && record != &store.Unfilled) record->Elements[0] = "X";
        }
        // The loop list holds just the first STC of a level, so the others are filled here
        // directly.
        for (auto* stcs : {&store.STC_2200B, &store.STC_2200C, &store.STC_2200D, &store.STC_2220D}) {
            for (auto& stc : *stcs) stc.Elements[0] = "STC";
        }
    }
    // The labels of the records that still hold something, in LoopRecordList order.
    std::string Kept() {
        // Entries run parallel to slots 0 to 45 of LoopRecordList; a change in that order or count
        // needs the same change here.
        static const char* kNames[] = {"2100A", "2100A", "2200A", "2200A", "2200A", "2100B", "2200B", "2200B",
                                       "2200B", "2200B", "2200B", "2200B", "2100C", "2100C_2", "2200C", "2200C",
                                       "2200C", "2200C", "2200C", "2200C", "2200C", "2200C", "2200C", "2200C",
                                       "2200C", "2200C", "2000D", "2100D", "2000E", "2100E", "2200D", "2200D",
                                       "2200D", "2200D", "2200D", "2200D", "2200D", "2200D", "2200D", "2200D",
                                       "2200D", "2220D", "2220D", "2220D", "2220D", "2220D"};
        std::string kept;
        for (std::size_t i = 0; i < 46; ++i) {
            // A label is listed once if at least one of its records is filled. The search is for a
            // substring, which works because 2100C comes before 2100C_2; in reverse order 2100C
            // would be taken as already listed.
            if (store.LoopRecordList[i]->HoldsSegment() && kept.find(kNames[i]) == std::string::npos) {
                kept += std::string(kept.empty() ? "" : " ") + kNames[i];
            }
        }
        return kept;
    }
};

// The claim loops are exceptions to the order: 2200D is emptied by the labels 2200D and 2200E but
// survives 2000A to 2000E, and 2220D survives all of these labels.
TEST_F(ClearTest, EachLabelEmptiesItsLoopAndTheLoopsAfterIt) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"2000A", "2200D 2220D"},
        {"2200A", "2100A 2200D 2220D"},
        {"2000B", "2100A 2200A 2200D 2220D"},
        {"2200B", "2100A 2200A 2100B 2200D 2220D"},
        {"2000C", "2100A 2200A 2100B 2200B 2200D 2220D"},
        {"2000C_2", "2100A 2200A 2100B 2200B 2200D 2220D"},  // "2000C_2" counts as 2000C
        {"2200C", "2100A 2200A 2100B 2200B 2100C 2100C_2 2200D 2220D"},
        {"2000D", "2100A 2200A 2100B 2200B 2100C 2100C_2 2200C 2200D 2220D"},
        {"2200D", "2100A 2200A 2100B 2200B 2100C 2100C_2 2200C 2000D 2100D 2220D"},
        {"2000E", "2100A 2200A 2100B 2200B 2100C 2100C_2 2200C 2000D 2100D 2200D 2220D"},
        {"2200E", "2100A 2200A 2100B 2200B 2100C 2100C_2 2200C 2000D 2100D 2000E 2100E 2220D"},
    };
    for (const auto& [label, kept] : cases) {
        // Refilled for each label, since the previous clear left records empty in the same store.
        FillAll();
        status::ClearLoopData(store, label);
        EXPECT_EQ(Kept(), kept) << label;
    }
}

// Kept sees one STC per level, so the full lists are checked here. Service lines outlive the clear
// of 2200D and need ClearServiceLineData, after which 2220D is gone from the kept labels too.
TEST_F(ClearTest, ClearingEmptiesEveryStatusOfALevel) {
    FillAll();
    status::ClearLoopData(store, "2200D");
    for (const auto& stc : store.STC_2200D) EXPECT_FALSE(stc.HoldsSegment());
    for (const auto& stc : store.STC_2200C) EXPECT_TRUE(stc.HoldsSegment());
    status::ClearServiceLineData(store);
    for (const auto& stc : store.STC_2220D) EXPECT_FALSE(stc.HoldsSegment());
    EXPECT_EQ(Kept(), "2100A 2200A 2100B 2200B 2100C 2100C_2 2200C 2000D 2100D");
}

}  // namespace
