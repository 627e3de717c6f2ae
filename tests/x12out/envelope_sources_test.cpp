// SPDX-License-Identifier: Apache-2.0
#include "x12out/envelope_sources.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "emc/claim_table.h"
#include "emc/emc_spec.h"
#include "emc/record_types.h"

namespace {

using emc::ClaimTable;
using emc::Dialect;
using emc::EmcSpec;
using emc::RecordType;

// A record layout for the header fields the envelope reads: every field 16
// characters wide, one after the other, after the record identifier.
constexpr int kWidth = 16;

// The first 3 columns belong to the record identifier. Position 0 starts at column 3, position 2
// at 3 + 2 * 16 = 35.
int offset_of(int index) { return 3 + index * kWidth; }

// Shared by describe() and record(), so the spec that reads a line and the code that writes it
// agree on every column.
struct Layout {
    std::map<int, int> slot;  // field number -> position in the record
};

// Field 1 is the record identifier at column 0. Its length is 3 for "AA0" and 2 for "01"; the
// other fields start at column 3 in both cases.
void describe(EmcSpec& spec, RecordType type, int id_length, const Layout& layout) {
    spec.set_field(type, 1, emc::FieldSpec{0, id_length, 'X'});
    for (auto [field, index] : layout.slot) spec.set_field(type, field, emc::FieldSpec{offset_of(index), kWidth, 'X'});
}

// Starts from a blank line, so a field without a value reads as blanks. The line has room for one
// position more than the layout uses: one field gives 3 + 2 * 16 = 35 columns. Values must fit in
// 16 characters, or they overwrite the next field, and at() throws for a field number that the
// layout does not hold.
std::string record(const std::string& id, const Layout& layout, const std::map<int, std::string>& values) {
    std::string line(3 + static_cast<int>(layout.slot.size() + 1) * kWidth, ' ');
    line.replace(0, id.size(), id);
    for (auto [field, value] : values) line.replace(static_cast<std::size_t>(offset_of(layout.slot.at(field))), value.size(), value);
    return line + "\r\n";
}

// Positions follow the order of the list, not the field numbers: for {33, 48}, field 33 starts at
// column 3 and field 48 at column 19.
Layout numbered(std::initializer_list<int> fields) {
    Layout l;
    int index = 0;
    for (int f : fields) l.slot[f] = index++;
    return l;
}

// A test can fill only the fields listed here; to use another, add its number to the list.
const Layout kAA0 = numbered({2, 17, 21, 35, 36, 38, 39, 49, 51, 52, 53, 54, 55});
const Layout kBA0 = numbered({33, 48});
const Layout kCA0 = numbered({2});

// Writes the three records as text and reads them back through the real reader, so the tests cover
// the path from file columns to envelope values. The AA0 and BA0 values come from the test; CA0 is
// left blank after its identifier.
ClaimTable professional_table(const std::map<int, std::string>& aa0, const std::map<int, std::string>& ba0) {
    EmcSpec spec(Dialect::Professional);
    describe(spec, emc::rt::AA0, 3, kAA0);
    describe(spec, emc::rt::BA0, 3, kBA0);
    describe(spec, emc::rt::CA0, 3, kCA0);
    ClaimTable table(spec);
    std::istringstream in(record("AA0", kAA0, aa0) + record("BA0", kBA0, ba0) + record("CA0", kCA0, {}));
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions can only be used in functions
    // that return void.
    EXPECT_EQ(table.read_EMC_claim(in), 0);
    return table;
}

// Fills all the competing fields at once, with values that carry their field number, so each
// result shows which field won: 53 over 2 for the sender, 49 over 39 and 17 for the receiver.
TEST(EnvelopeSources, ProfessionalFirstChoices) {
    ClaimTable table = professional_table(
        {{2, "SUBMIT2"}, {17, "RECV17"}, {21, "P"}, {35, "01"}, {36, "30"}, {38, "0042"}, {39, "RECV39"},
         {49, "RECV49"}, {51, "AUTH"}, {52, "SECRET"}, {53, "SENDER53"}, {54, "1"}, {55, "123456789"}},
        {{33, "APPSENDER"}, {48, "APPRECEIVER"}});
    const x12out::InterchangeSource s = x12out::professional_interchange_source(table);
    EXPECT_EQ(s.authorization, "AUTH");
    EXPECT_EQ(s.security, "SECRET");
    EXPECT_EQ(s.sender_qualifier, "01");
    EXPECT_EQ(s.sender_id, "SENDER53");
    EXPECT_EQ(s.receiver_qualifier, "30");
    EXPECT_EQ(s.receiver_id, "RECV49");
    EXPECT_EQ(s.ack_requested, "1");
    EXPECT_EQ(s.usage, "P");
    EXPECT_EQ(s.control_number, "123456789");
    const x12out::GroupSource g = x12out::professional_group_source(table);
    EXPECT_EQ(g.sender, "APPSENDER");
    EXPECT_EQ(g.receiver, "APPRECEIVER");
    // The leading zeros must survive: the submission number is handled as text.
    EXPECT_EQ(g.submission_number, "0042");
}

// With BA0 blank, the group takes its sender and receiver from AA0 fields 2 and 17, the same
// fields the interchange falls back to here. Blank qualifiers become "ZZ".
TEST(EnvelopeSources, ProfessionalFallbacks) {
    ClaimTable table = professional_table({{2, "SUBMIT2"}, {17, "RECV17"}, {21, "X"}}, {});
    const x12out::InterchangeSource s = x12out::professional_interchange_source(table);
    EXPECT_EQ(s.authorization, "");
    EXPECT_EQ(s.sender_qualifier, "ZZ");
    EXPECT_EQ(s.sender_id, "SUBMIT2");
    EXPECT_EQ(s.receiver_qualifier, "ZZ");
    EXPECT_EQ(s.receiver_id, "RECV17");
    EXPECT_EQ(s.usage, "T");  // neither P nor T
    const x12out::GroupSource g = x12out::professional_group_source(table);
    EXPECT_EQ(g.sender, "SUBMIT2");
    EXPECT_EQ(g.receiver, "RECV17");
    EXPECT_EQ(g.submission_number, "");

    // Checks the middle choice: 39 wins over 17. Together with the cases above this fixes the
    // receiver order as 49, 39, 17.
    ClaimTable second = professional_table({{39, "RECV39"}, {17, "RECV17"}, {21, "TEST"}}, {});
    EXPECT_EQ(x12out::professional_interchange_source(second).receiver_id, "RECV39");
    EXPECT_EQ(x12out::professional_interchange_source(second).usage, "T");
    ClaimTable empty_usage = professional_table({}, {});
    EXPECT_EQ(x12out::professional_interchange_source(empty_usage).usage, "T");
}

const Layout k01 = numbered({2, 6, 18, 25, 26, 28, 29, 35, 36, 41, 43, 44, 45, 46, 47});
const Layout k10 = numbered({32, 47});
const Layout k20 = numbered({2});

// The institutional counterpart of professional_table(). Its identifiers have two characters, so
// the third column of each line stays blank.
ClaimTable institutional_table(const std::map<int, std::string>& h01, const std::map<int, std::string>& h10) {
    EmcSpec spec(Dialect::Institutional);
    describe(spec, emc::it(1), 2, k01);
    describe(spec, emc::it(10), 2, k10);
    describe(spec, emc::it(20), 2, k20);
    ClaimTable table(spec);
    std::istringstream in(record("01", k01, h01) + record("10", k10, h10) + record("20", k20, {}));
    EXPECT_EQ(table.read_EMC_claim(in), 0);
    return table;
}

// As in the professional case, every competing field is filled: 45 wins over 36 and 2 for the
// sender, 41 over 29, 35 and 6 for the receiver.
TEST(EnvelopeSources, InstitutionalFirstChoices) {
    ClaimTable table = institutional_table(
        {{2, "SUBMIT2"}, {6, "RECV6"}, {18, "PROD"}, {25, "01"}, {26, "30"}, {28, "77"}, {29, "RECV29"},
         {35, "RECV35"}, {36, "SUBMIT36"}, {41, "RECV41"}, {43, "AUTH"}, {44, "SECRET"}, {45, "SENDER45"},
         {46, "1"}, {47, "987654321"}},
        {{32, "APPSENDER"}, {47, "APPRECEIVER"}});
    const x12out::InterchangeSource s = x12out::institutional_interchange_source(table);
    EXPECT_EQ(s.authorization, "AUTH");
    EXPECT_EQ(s.security, "SECRET");
    EXPECT_EQ(s.sender_qualifier, "01");
    EXPECT_EQ(s.sender_id, "SENDER45");
    EXPECT_EQ(s.receiver_qualifier, "30");
    EXPECT_EQ(s.receiver_id, "RECV41");
    EXPECT_EQ(s.ack_requested, "1");
    // The field holds "PROD", so only its first character is taken.
    EXPECT_EQ(s.usage, "P");
    EXPECT_EQ(s.control_number, "987654321");
    const x12out::GroupSource g = x12out::institutional_group_source(table);
    EXPECT_EQ(g.sender, "APPSENDER");
    EXPECT_EQ(g.receiver, "APPRECEIVER");
    EXPECT_EQ(g.submission_number, "77");
}

// Interchange and group differ in their receiver fallback: with 29 and 35 both filled, the
// interchange takes 29 and the group takes 35.
TEST(EnvelopeSources, InstitutionalFallbacks) {
    ClaimTable second = institutional_table({{2, "SUBMIT2"}, {6, "RECV6"}, {29, "RECV29"}, {35, "RECV35"}, {36, "SUBMIT36"}}, {});
    x12out::InterchangeSource s = x12out::institutional_interchange_source(second);
    EXPECT_EQ(s.sender_qualifier, "ZZ");
    EXPECT_EQ(s.receiver_qualifier, "ZZ");
    EXPECT_EQ(s.sender_id, "SUBMIT36");
    EXPECT_EQ(s.receiver_id, "RECV29");
    EXPECT_EQ(s.usage, " ");  // copied without a P/T check: blank when empty
    x12out::GroupSource g = x12out::institutional_group_source(second);
    EXPECT_EQ(g.sender, "SUBMIT36");
    EXPECT_EQ(g.receiver, "RECV35");

    // With 29, 35 and 36 blank as well, the last choices remain: field 2 for the sender and field
    // 6 for the receiver, in both interchange and group.
    ClaimTable third = institutional_table({{2, "SUBMIT2"}, {6, "RECV6"}, {18, "X"}}, {});
    s = x12out::institutional_interchange_source(third);
    EXPECT_EQ(s.sender_id, "SUBMIT2");
    EXPECT_EQ(s.receiver_id, "RECV6");
    // The same input gives "T" in the professional case; here the character is passed through.
    EXPECT_EQ(s.usage, "X");
    g = x12out::institutional_group_source(third);
    EXPECT_EQ(g.sender, "SUBMIT2");
    EXPECT_EQ(g.receiver, "RECV6");
}

}  // namespace
