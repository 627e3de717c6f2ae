// SPDX-License-Identifier: Apache-2.0
// Claim and line provider tables: which name-and-address records become
// entries, which identifier belongs to which provider, the primary identifier
// choice per version, the 005010 secondary qualifier list and the limits.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emc/emc_spec.h"
#include "platform/clock.h"
#include "prof/provider_tables.h"
#include "prof/run_context.h"

namespace {

namespace rt = emc::rt;
using prof::ProviderEntry;
using prof::ProviderTable;

// A uniform record layout: the identifier in columns 1-3, field n >= 2 of
// every type at offset 3 + 10 * (n - 2), ten characters long.
emc::EmcSpec uniform_spec() {
    emc::EmcSpec spec(emc::Dialect::Professional);
    for (int type = 0; type < emc::kProfessionalTypeCount; ++type) {
        spec.set_field(type, 1, {0, 3, 'X'});
        // Fields 2 to 98 lie side by side without gaps: field 2 covers offsets 3 to 12 and field
        // 98 starts at 963. record() computes the same offsets, so the two formulas must change
        // together.
        for (int f = 2; f <= 98; ++f) spec.set_field(type, f, {3 + 10 * (f - 2), 10, 'X'});
    }
    return spec;
}

// Builds one record line from (field number, text) pairs. {5, "RNDL"} goes to offset 3 + 10 * 3 =
// 33, so a line holding nothing further right ends up 37 characters long. A text over ten
// characters would run into the next field, so test values have to stay within ten.
std::string record(const std::string& id, const std::vector<std::pair<int, std::string>>& fields) {
    std::string line = id;
    for (const auto& [field, text] : fields) {
        std::size_t offset = static_cast<std::size_t>(3 + 10 * (field - 2));
        // Grows the line with blanks only when the text would end past it. A field already written
        // further right therefore survives, and the pairs may come in any order.
        if (line.size() < offset + text.size()) line.resize(offset + text.size(), ' ');
        line.replace(offset, text.size(), text);
    }
    return line;
}

// Name-and-address records: (link key, role key) at JAL-2/JAL-5 or EAL-2/EAL-4.
std::string jal(const std::string& link, const std::string& role, const std::string& name = "LINE DOC") {
    return record("JAL", {{2, link}, {5, role}, {9, "82"}, {10, "1"}, {11, name}, {12, "ANN"},
                          {13, "B"}, {14, "JR"}, {15, "1 MAIN ST"}, {16, "STE 2"}, {17, "TOWN"},
                          {18, "NY"}, {19, "123450000"}, {20, "US"}});
}
// An identifier record carries no role. It refers to its provider only through the link key in
// field 2, which has to equal field 2 of the JAL record.
std::string jam(const std::string& link, const std::string& id, const std::string& qualifier,
                const std::string& payer = "") {
    return record("JAM", {{2, link}, {7, id}, {8, qualifier}, {9, payer}});
}
// The claim-level counterpart of jal(). From the role key on, its fields sit one position lower
// than in JAL (role 4 instead of 5, name 10 instead of 11), and first name and second address line
// are left blank.
std::string eal(const std::string& link, const std::string& role, const std::string& name = "CLAIM DOC") {
    return record("EAL", {{2, link}, {4, role}, {8, "DN"}, {9, "2"}, {10, name}, {14, "9 ELM"},
                          {16, "CITY"}, {17, "CA"}, {18, "90210"}});
}
std::string eam(const std::string& link, const std::string& id, const std::string& qualifier) {
    return record("EAM", {{2, link}, {6, id}, {7, qualifier}});
}

// One claim read into a run's claim table, with the version chosen.
class ProviderTables : public ::testing::Test {
protected:
    // Puts the given records behind minimal AA0, BA0 and CA0 records and reads them as one claim
    // into a new run. It has to come first in a test, since the other helpers dereference run_.
    // Records for service lines must include their own FA0.
    void load(const std::vector<std::string>& claim_records, bool is5010) {
        std::string text = record("AA0", {}) + "\r\n" + record("BA0", {}) + "\r\n" +
                           record("CA0", {}) + "\r\n";
        for (const auto& line : claim_records) text += line + "\r\n";
        // str() replaces the text but leaves the stream state alone. Without clear(), an
        // end-of-file flag from an earlier load() would make the next read fail in tests that load
        // several claims.
        input_.clear();
        input_.str(text);
        run_ = std::make_unique<prof::ProfRun>(input_, output_, uniform_spec(), x12out::Delimiters{},
                                               clock_);
        ASSERT_EQ(run_->emc.read_EMC_claim(run_->input), 0);
        // Set on the run directly because the AA0 record built here is blank and names no version.
        // The tables are built after load(), so they see this value.
        run_->version.Is5010 = is5010;
    }
    // Makes the n-th FA0 (from 1) current.
    void select_line(int n) {
        // Starts from the first FA0 on each call, so a test can go back to an earlier line. For n
        // = 1 the loop does not run. Nothing checks that the claim has n lines.
        run_->emc.select_EMC_record(rt::FA0, emc::kFirst);
        for (int i = 1; i < n; ++i) run_->emc.select_EMC_record(rt::FA0, emc::kNext);
    }
    // Builds the table for the FA0 that is current, so select_line() has to be called before it.
    // Each call fills a fresh table, which keeps entries of a previously built line out of the
    // result.
    ProviderTable line_table() {
        ProviderTable table;
        prof::build_line_provider_table(*run_, table);
        return table;
    }
    // Needs no select_line(): its entries come from the EAL and EAM records of the claim, not from
    // a service line.
    ProviderTable claim_table() {
        ProviderTable table;
        prof::build_claim_provider_table(*run_, table);
        return table;
    }

    std::istringstream input_;
    std::ostringstream output_;
    platform::FixedClock clock_{2026, 12, 16, 10, 30};
    // Declared last so that it is destroyed first, while the streams and the clock handed to the
    // run still exist.
    std::unique_ptr<prof::ProfRun> run_;
};

// Three strings with a defaulted comparison, so that whole lists can be compared with one
// EXPECT_EQ, order included.
struct Secondary {
    std::string identifier, qualifier, payer;
    bool operator==(const Secondary&) const = default;
};

// Takes the secondary identifiers up to the first empty one, which marks the end of the used
// slots. An identifier stored behind a gap would not be seen.
std::vector<Secondary> secondaries(const ProviderEntry& entry) {
    std::vector<Secondary> out;
    for (const auto& s : entry.secondary) {
        if (s.identifier.empty()) break;
        out.push_back({s.identifier, s.qualifier, s.payer_identifier});
    }
    return out;
}

TEST_F(ProviderTables, LineEntriesInFileOrderWithNamesAndLookups) {
    load({record("FA0", {}), jal("1", "RNDL"), jal("2", "SUPL", "SUPER"), jam("1", "1234567893", "XX"),
          jam("1", "AB12", "1C"), jam("2", "987", "EI")},
         true);
    select_line(1);
    ProviderTable table = line_table();
    EXPECT_EQ(table[0].role_key, "RNDL");
    EXPECT_EQ(table[1].role_key, "SUPL");
    EXPECT_TRUE(table[2].role_key.empty());
    const ProviderEntry& rendering = table[0];
    EXPECT_EQ(rendering.entity_identifier, "82");
    EXPECT_EQ(rendering.entity_type, "1");
    EXPECT_EQ(rendering.last_name, "LINE DOC");
    EXPECT_EQ(rendering.first_name, "ANN");
    EXPECT_EQ(rendering.middle_name, "B");
    EXPECT_EQ(rendering.suffix, "JR");
    EXPECT_EQ(rendering.address1, "1 MAIN ST");
    EXPECT_EQ(rendering.address2, "STE 2");
    EXPECT_EQ(rendering.city, "TOWN");
    EXPECT_EQ(rendering.state, "NY");
    EXPECT_EQ(rendering.postal_code, "123450000");
    EXPECT_EQ(rendering.country, "US");
    // 005010: the NPI is primary, "1C" is kept as "G2".
    EXPECT_EQ(rendering.primary_identifier, "1234567893");
    EXPECT_EQ(rendering.primary_qualifier, "XX");
    EXPECT_EQ(secondaries(rendering), (std::vector<Secondary>{{"AB12", "G2", ""}}));
    // 005010 without an NPI: no primary identifier, "EI" stays secondary.
    EXPECT_TRUE(table[1].primary_identifier.empty());
    EXPECT_TRUE(table[1].primary_qualifier.empty());
    EXPECT_EQ(secondaries(table[1]), (std::vector<Secondary>{{"987", "EI", ""}}));

    // The result is the index of the entry, or -1. With 1 as third argument the RNDL entry at
    // index 0 is no longer found. The empty key must give -1 although unused entries, such as
    // table[2], have an empty role key themselves.
    EXPECT_EQ(prof::lookup_provider(table, "SUPL"), 1);
    EXPECT_EQ(prof::lookup_provider(table, "RNDL", 0), 0);
    EXPECT_EQ(prof::lookup_provider(table, "RNDL", 1), -1);
    EXPECT_EQ(prof::lookup_provider(table, "FACL"), -1);
    EXPECT_EQ(prof::lookup_provider(table, ""), -1);
    EXPECT_EQ(prof::lookup_provider(table, "SUPL", 9), -1);
}

TEST_F(ProviderTables, PrimaryIdentifierChoicePerVersion) {
    struct Case {
        const char* name;
        bool is5010;
        std::vector<std::pair<std::string, std::string>> ids;  // (identifier, qualifier) in file order
        std::string primary, qualifier;
        // Expected in file order after any rewriting of qualifiers. The identifier chosen as
        // primary is not listed again.
        std::vector<Secondary> secondary;
    };
    // The 004010 cases rank XX first, then EI or 24, then SY or 34, whatever the file order:
    // "111"/1G before "222"/EI still makes 222 primary, written as 24. In the 005010 cases here,
    // which have no XX, nothing becomes primary. In the long list 1B and 1H turn into G2, while
    // ABC and N5 are dropped; 004010 keeps N5.
    const std::vector<Case> cases = {
        {"004010 EI before 1G", false, {{"111", "1G"}, {"222", "EI"}}, "222", "24", {{"111", "1G", ""}}},
        {"004010 SY alone", false, {{"333", "SY"}}, "333", "34", {}},
        {"004010 EIN before SSN, SSN kept as SY", false, {{"444", "34"}, {"555", "24"}}, "555", "24",
         {{"444", "SY", ""}}},
        {"004010 NPI before EIN", false, {{"666", "EI"}, {"777", "XX"}}, "777", "XX", {{"666", "EI", ""}}},
        {"004010 first of two NPIs", false, {{"801", "XX"}, {"802", "XX"}}, "801", "XX",
         {{"802", "XX", ""}}},
        {"005010 EI alone has no primary", true, {{"888", "EI"}}, "", "", {{"888", "EI", ""}}},
        {"005010 24 and 34 become EI and SY", true, {{"901", "24"}, {"902", "34"}}, "", "",
         {{"901", "EI", ""}, {"902", "SY", ""}}},
        {"005010 qualifier list after rewriting", true,
         {{"A1", "1B"}, {"A2", "ABC"}, {"A3", "0B"}, {"A4", "1H"}, {"A5", "N5"}, {"A6", "LU"},
          {"A7", "ZZ"}, {"A8", "PXC"}, {"A9", "1G"}},
         "", "",
         {{"A1", "G2", ""}, {"A3", "0B", ""}, {"A4", "G2", ""}, {"A6", "LU", ""}, {"A7", "ZZ", ""},
          {"A8", "PXC", ""}, {"A9", "1G", ""}}},
        {"004010 keeps any qualifier", false, {{"B1", "1B"}, {"B2", "N5"}}, "", "",
         {{"B1", "1B", ""}, {"B2", "N5", ""}}},
        {"empty identifiers are no secondaries", false, {{"", "1B"}, {"C2", "1C"}}, "", "",
         {{"C2", "1C", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One line with one provider. The link key "7" is shared with the identifier records added
        // below, so all of them belong to this entry.
        std::vector<std::string> records = {record("FA0", {}), jal("7", "RNDL")};
        for (const auto& [id, qualifier] : c.ids) records.push_back(jam("7", id, qualifier));
        load(records, c.is5010);
        select_line(1);
        ProviderTable table = line_table();
        EXPECT_EQ(table[0].primary_identifier, c.primary);
        EXPECT_EQ(table[0].primary_qualifier, c.qualifier);
        EXPECT_EQ(secondaries(table[0]), c.secondary);
    }
}

TEST_F(ProviderTables, IdentifierRecordsBelongToTheirProviderAndLine) {
    // Identifiers of two providers interleaved A, B, A: the first provider
    // keeps only its first record. The JAM of the first line is no part of
    // the second line's walk, and the other-payer identifier travels along.
    load({record("FA0", {}), jal("1", "RNDL"), jam("1", "L1ID", "1G"),
          record("FA0", {}), jal("A", "RNDL"), jal("B", "FACL"), jam("A", "A-1", "G2", "PAYER1"),
          jam("B", "B-1", "LU"), jam("A", "A-2", "G2")},
         true);
    select_line(2);
    ProviderTable table = line_table();
    EXPECT_EQ(table[0].role_key, "RNDL");
    // A-2 is missing because the record of provider B between the two ends the run of identifiers
    // for A.
    EXPECT_EQ(secondaries(table[0]), (std::vector<Secondary>{{"A-1", "G2", "PAYER1"}}));
    EXPECT_EQ(table[1].role_key, "FACL");
    EXPECT_EQ(secondaries(table[1]), (std::vector<Secondary>{{"B-1", "LU", ""}}));
    EXPECT_TRUE(table[2].role_key.empty());

    select_line(1);
    table = line_table();
    EXPECT_EQ(secondaries(table[0]), (std::vector<Secondary>{{"L1ID", "1G", ""}}));
    EXPECT_TRUE(table[1].role_key.empty());
}

TEST_F(ProviderTables, NineProvidersAndThirtyIdentifiersAtMost) {
    std::vector<std::string> records = {record("FA0", {})};
    // Ten providers, K1 to K10, one more than the table takes. K9 lands at index 8 and K10 is left
    // out.
    for (int i = 1; i <= 10; ++i) records.push_back(jal(std::to_string(i), "K" + std::to_string(i)));
    // 31 identifier records of provider 1: the NPI comes 31st and is ignored.
    for (int i = 1; i <= 30; ++i) records.push_back(jam("1", "ID" + std::to_string(i), "G2"));
    records.push_back(jam("1", "1234567893", "XX"));
    load(records, true);
    select_line(1);
    ProviderTable table = line_table();
    EXPECT_EQ(table[8].role_key, "K9");
    EXPECT_EQ(prof::lookup_provider(table, "K10"), -1);
    // Had the 31st record been read, its XX identifier would have become the primary one, as it
    // does for 005010 in the first test.
    EXPECT_TRUE(table[0].primary_identifier.empty());
    std::vector<Secondary> ids = secondaries(table[0]);
    ASSERT_EQ(ids.size(), 30u);
    EXPECT_EQ(ids.front().identifier, "ID1");
    EXPECT_EQ(ids.back().identifier, "ID30");
}

TEST_F(ProviderTables, ClaimTableFromAllEalRecords) {
    // Both identifier choices are covered at claim level: provider 1 has an XX identifier, so 0B
    // stays secondary, and provider 2 has only a 24, which 004010 accepts as primary. The JAL
    // behind the FA0 belongs to a line and must not show up as a third entry.
    load({eal("1", "REFC", "REFERRER"), eal("2", "FACC", "FACILITY"), eam("1", "1111111112", "XX"),
          eam("1", "RX9", "0B"), eam("2", "EIN22", "24"), record("FA0", {}), jal("9", "RNDL")},
         false);
    ProviderTable table = claim_table();
    EXPECT_EQ(table[0].role_key, "REFC");
    EXPECT_EQ(table[0].entity_identifier, "DN");
    EXPECT_EQ(table[0].entity_type, "2");
    EXPECT_EQ(table[0].last_name, "REFERRER");
    EXPECT_EQ(table[0].address1, "9 ELM");
    EXPECT_EQ(table[0].city, "CITY");
    EXPECT_EQ(table[0].state, "CA");
    EXPECT_EQ(table[0].postal_code, "90210");
    EXPECT_EQ(table[0].primary_identifier, "1111111112");
    EXPECT_EQ(table[0].primary_qualifier, "XX");
    EXPECT_EQ(secondaries(table[0]), (std::vector<Secondary>{{"RX9", "0B", ""}}));
    EXPECT_EQ(table[1].role_key, "FACC");
    EXPECT_EQ(table[1].primary_identifier, "EIN22");
    EXPECT_EQ(table[1].primary_qualifier, "24");
    EXPECT_TRUE(table[2].role_key.empty());
    EXPECT_EQ(prof::lookup_provider(table, "FACC"), 1);
}

TEST_F(ProviderTables, FindInClaimCountsAcrossLinesAndMovesTheLine) {
    load({record("FA0", {{2, "LINE1"}}), jal("1", "PSSL", "FIRST"), jam("1", "1234567893", "XX"),
          record("FA0", {{2, "LINE2"}}), jal("2", "RNDL"), jal("3", "PSSL", "SECOND"),
          jam("3", "9876543213", "XX")},
         true);
    ProviderEntry entry;
    int second = prof::find_provider_in_claim(*run_, "PSSL", 2, entry);
    EXPECT_NE(second, 0);
    EXPECT_EQ(entry.last_name, "SECOND");
    EXPECT_EQ(entry.primary_identifier, "9876543213");
    // The search leaves the line of the found provider current, so a caller that still needs its
    // own line has to select it again.
    EXPECT_EQ(run_->field(rt::FA0, 2), "LINE2");

    int first = prof::find_provider_in_claim(*run_, "PSSL", 0, entry);
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(entry.last_name, "FIRST");
    EXPECT_EQ(run_->field(rt::FA0, 2), "LINE1");

    // There are only two PSSL providers, so the third is not found: the result is 0 and the entry
    // keeps what the previous call put there. Callers have to check the result before using the
    // entry.
    EXPECT_EQ(prof::find_provider_in_claim(*run_, "PSSL", 3, entry), 0);
    EXPECT_EQ(entry.last_name, "FIRST");
    EXPECT_EQ(prof::find_provider_in_claim(*run_, "FACL", 1, entry), 0);
}

}  // namespace
