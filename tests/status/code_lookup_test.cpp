// SPDX-License-Identifier: Apache-2.0
#include "status/code_lookup.h"

#include "platform/dbf_table.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using platform::DbfColumn;
using platform::DbfTable;
using status::CodeSeekKey;
using status::CodeTables;
using status::StatusSeekKey;

// Held as a std::string so that it can stand beside literal descriptions in the expected column of
// the case tables below. It differs from an empty description, and the tests keep the two results
// apart.
const std::string kNotAvailable(status::kCodeDescriptionNotAvailable);

using Rows = std::vector<std::vector<std::string>>;

// ASSERT_TRUE returns only from this helper, which is why the helper returns void. A failed
// creation is reported with its error text, but the calling test goes on and may then fail in its
// lookups as well.
void create_table(const std::filesystem::path& file, const std::vector<DbfColumn>& columns, const Rows& rows) {
    std::string error;
    ASSERT_TRUE(DbfTable::Create(file, columns, rows, &error)) << error;
}

// One table serves the four type letters C, S, E and L, so a code is unique only together with its
// letter. The code "12345678" fills the eight-character column exactly and is the longest that can
// match.
void create_status_table(const std::filesystem::path& dir) {
    create_table(dir / "RESPCODE.DBF", {{"SRC_TYPE", 'C', 1}, {"SRC_CODE", 'C', 8}, {"SRC_DESC", 'C', 254}},
                 {
                     {"C", "A1", "Acknowledgement/Receipt-The claim/encounter has been received."},
                     {"C", "A7", "Acknowledgement/Rejected for Invalid Information"},
                     {"S", "20", "Accepted for processing."},
                     {"S", "187", "Date(s) of service."},
                     {"S", "12345678", "an eight-character code"},
                     {"E", "41", "Submitter"},
                     {"E", "PR", "Payer"},
                     {"L", "HC", "HCPCS Codes"},
                     // The same code under another type letter.
                     {"S", "A1", "not a category"},
                     // Windows-1252 text passes unchanged.
                     {"E", "TJ", "Federal Taxpayer\x92s Identification"},
                 });
}

// The rows are chosen to catch a key that is altered on the way: REVCODE holds both "0450" and
// "450", so adding or dropping a leading zero would find the wrong text, and the ICD row of type
// "1" must stay out of reach.
void create_service_tables(const std::filesystem::path& dir) {
    create_table(dir / "HCPCS.DBF", {{"HCPCS_CODE", 'C', 5}, {"HCPCS_DESC", 'C', 254}},
                 {{"99213", "Office visit, established patient, low"},
                  {"D0120", "Periodic oral evaluation"},
                  {"A0428", "Ambulance service, BLS, non-emergency"}});
    create_table(dir / "ICD.DBF", {{"ICD_TYPE", 'C', 1}, {"ICD_CODE", 'C', 7}, {"ICD_DESC", 'C', 254}},
                 {{"2", "V700", "Routine general medical examination"},
                  {"2", "J209", "Acute bronchitis, unspecified"},
                  {"1", "8154", "Total knee replacement"}});
    create_table(dir / "REVCODE.DBF", {{"REV_CODE", 'C', 4}, {"REV_DESC", 'C', 254}},
                 {{"0450", "Emergency room - general"}, {"450", "Emergency room (three-digit form)"}});
    create_table(dir / "MOD.DBF", {{"MOD_CODE", 'C', 2}, {"MOD_DESC", 'C', 254}},
                 {{"25", "Separately identifiable E/M service"}, {"LT", "Left side"}});
}

// Keys are as wide as the columns they search, with the code padded by blanks on the right. A
// status key is the letter plus eight characters, so 'C' and "A1" give "CA1" and six blanks. A
// code longer than its column is kept whole, which makes the key too long to equal a stored one.
TEST(CodeSeekKeyTest, KeyForms) {
    EXPECT_EQ(StatusSeekKey('C', "A1"), "CA1      ");
    EXPECT_EQ(StatusSeekKey('E', "PR"), "EPR      ");
    EXPECT_EQ(StatusSeekKey('S', "123456789"), "S123456789");  // used whole
    // For type 3 the key starts with a fixed "2" for ICD_TYPE, followed by the code padded to
    // seven: "V700" becomes "2V700" and three blanks. Types 0 and 6 lie just outside the valid
    // range and give no key at all, rather than an empty one.
    const std::tuple<int, const char*, std::optional<std::string>> cases[] = {
        {1, "D0120", "D0120"},
        {2, "9921", "9921 "},
        {2, "123456789", "123456789"},
        {3, "V700", "2V700   "},
        {3, "S72001A", "2S72001A"},
        {4, "450", "450 "},
        {4, "0450", "0450"},
        {5, "25", "25"},
        {5, "L", "L "},
        {0, "25", std::nullopt},
        {6, "25", std::nullopt},
    };
    for (const auto& [type, code, expected] : cases) {
        EXPECT_EQ(CodeSeekKey(type, code), expected) << type << " " << code;
    }
}

// The status table has to be opened explicitly before its codes can be described, and the test
// stops if that fails, because each lookup would then give the same not-available text.
TEST(CodeTablesTest, StatusCodeDescriptions) {
    testsupport::TempDir dir;
    create_status_table(dir.path());
    CodeTables tables(dir.path());
    ASSERT_TRUE(tables.OpenStatusTable());

    const std::tuple<char, const char*, std::string> cases[] = {
        {'C', "A1", "Acknowledgement/Receipt-The claim/encounter has been received."},
        {'C', "A7", "Acknowledgement/Rejected for Invalid Information"},
        {'S', "20", "Accepted for processing."},
        {'S', "187", "Date(s) of service."},
        {'S', "A1", "not a category"},
        {'E', "41", "Submitter"},
        {'E', "PR", "Payer"},
        {'E', "TJ", "Federal Taxpayer\x92s Identification"},
        {'L', "HC", "HCPCS Codes"},
        // Not on file.
        {'C', "Z9", kNotAvailable},
        {'E', "20", kNotAvailable},
        {'L', "ZZ", kNotAvailable},
        {'S', "12345678", "an eight-character code"},
        // Nine characters do not fit the key and are not cut to match the eight.
        {'S', "123456789", kNotAvailable},
        // No code: no description.
        {'C', "", ""},
    };
    for (const auto& [type, code, expected] : cases) {
        EXPECT_EQ(tables.DescribeStatusCode(type, code), expected) << type << " '" << code << "'";
    }

    // RESPCODE.DBF is still in the folder here, so the last lookup shows that describing a status
    // code does not reopen a closed table.
    tables.CloseStatusTable();
    EXPECT_FALSE(tables.status_table_open());
    EXPECT_EQ(tables.DescribeStatusCode('C', "A1"), kNotAvailable);
}

// No open call is made here: unlike the status table, the service tables are opened by the lookup
// itself. An empty code also differs. It gives the not-available text for type 5, while an empty
// status code gives an empty description.
TEST(CodeTablesTest, ServiceLineCodeDescriptions) {
    testsupport::TempDir dir;
    create_service_tables(dir.path());
    CodeTables tables(dir.path());

    // The ICD code "8154" is searched as "28154" padded to eight characters, while its row is
    // stored under type "1", so the two keys differ in their first character.
    const std::tuple<int, const char*, std::string> cases[] = {
        {1, "D0120", "Periodic oral evaluation"},
        {2, "99213", "Office visit, established patient, low"},
        {2, "A0428", "Ambulance service, BLS, non-emergency"},
        {3, "V700", "Routine general medical examination"},
        {3, "J209", "Acute bronchitis, unspecified"},
        {4, "0450", "Emergency room - general"},
        {4, "450", "Emergency room (three-digit form)"},
        {5, "25", "Separately identifiable E/M service"},
        {5, "LT", "Left side"},
        // Not on file.
        {2, "99499", kNotAvailable},
        {2, "992130000", kNotAvailable},  // nine characters, used whole
        {3, "8154", kNotAvailable},       // on file, but not under the "2" rows
        {4, "0300", kNotAvailable},
        {5, "59", kNotAvailable},
        {5, "", kNotAvailable},
        // Types outside 1-5 have no table.
        {0, "99213", ""},
        {6, "99213", ""},
    };
    for (const auto& [type, code, expected] : cases) {
        EXPECT_EQ(tables.DescribeCode(type, code), expected) << type << " '" << code << "'";
    }
}

// A missing file shows differently in the two kinds of lookup: a status code gets the
// not-available text, a service code an empty string.
TEST(CodeTablesTest, MissingTableGivesEmptyTextAndIsTriedAgain) {
    testsupport::TempDir dir;
    CodeTables tables(dir.path());
    EXPECT_FALSE(tables.OpenStatusTable());
    EXPECT_EQ(tables.DescribeStatusCode('C', "A1"), kNotAvailable);
    for (int type = 1; type <= 5; ++type) EXPECT_EQ(tables.DescribeCode(type, "25"), "") << type;

    // The same CodeTables object is used before and after the files appear, so a failed open must
    // not be remembered.
    create_service_tables(dir.path());
    EXPECT_EQ(tables.DescribeCode(2, "99213"), "Office visit, established patient, low");
    EXPECT_EQ(tables.DescribeCode(5, "25"), "Separately identifiable E/M service");
}

// Three ways for a file to exist and still be unusable: key columns under other names, a missing
// description column, and content that is no table. Each gives the same result as a file that is
// not there.
TEST(CodeTablesTest, TableWithoutItsColumnsDoesNotOpen) {
    testsupport::TempDir dir;
    create_table(dir / "RESPCODE.DBF", {{"TYPE", 'C', 1}, {"CODE", 'C', 8}, {"SRC_DESC", 'C', 80}}, {{"C", "A1", "x"}});
    create_table(dir / "MOD.DBF", {{"MOD_CODE", 'C', 2}, {"TEXT", 'C', 80}}, {{"25", "x"}});
    testsupport::write_file(dir / "HCPCS.DBF", "this is not a dBASE table");
    CodeTables tables(dir.path());
    EXPECT_FALSE(tables.OpenStatusTable());
    EXPECT_EQ(tables.DescribeCode(5, "25"), "");
    EXPECT_EQ(tables.DescribeCode(2, "99213"), "");
}

// Only the working folder holds a status table, so whether OpenStatusTable succeeds tells which
// folder was searched. MOD.DBF exists in neither: TablePath builds a path without needing the
// file.
TEST(CodeTablesTest, WhereTablesAreLookedFor) {
    testsupport::TempDir data;
    testsupport::TempDir work;
    create_status_table(work.path());

    // No data directory: the working directory.
    CodeTables in_work({}, work.path());
    EXPECT_EQ(in_work.TablePath("MOD.DBF"), work.path() / "MOD.DBF");
    EXPECT_TRUE(in_work.OpenStatusTable());

    // A data directory: only there.
    CodeTables in_data(data.path(), work.path());
    EXPECT_EQ(in_data.TablePath("MOD.DBF"), data.path() / "MOD.DBF");
    // There is no fall-back to the working folder, although a usable table lies there.
    EXPECT_FALSE(in_data.OpenStatusTable());

    // A setting written with a closing backslash.
    CodeTables with_backslash(data.path().string() + "\\", work.path());
    // On POSIX systems a backslash is an ordinary file name character, so one left at the end
    // would name a different folder.
    EXPECT_EQ(with_backslash.TablePath("MOD.DBF"), data.path() / "MOD.DBF");
}

TEST(CodeTablesTest, TableFileNamesMatchWithoutRegardToCase) {
    testsupport::TempDir dir;
    create_table(dir / "respcode.dbf", {{"SRC_TYPE", 'C', 1}, {"SRC_CODE", 'C', 8}, {"SRC_DESC", 'C', 80}},
                 {{"E", "QC", "Patient"}});
    CodeTables tables(dir.path());
    ASSERT_TRUE(tables.OpenStatusTable());
    EXPECT_EQ(tables.DescribeStatusCode('E', "QC"), "Patient");
}

// Record numbers count from 0 in file order: 0 and 1 share the key "25", 2 is the record to be
// deleted and 3 is "LT".
TEST(DbfTableTest, SeekSkipsDeletedRecordsAndKeepsTheFirstOfEqualKeys) {
    testsupport::TempDir dir;
    const auto file = dir / "MOD.DBF";
    create_table(file, {{"MOD_CODE", 'C', 2}, {"MOD_DESC", 'C', 20}},
                 {{"25", "first"}, {"25", "second"}, {"59", "deleted"}, {"LT", "Left side"}});
    {
        DBFHandle raw = DBFOpen(file.string().c_str(), "rb+");
        ASSERT_NE(raw, nullptr);
        ASSERT_TRUE(DBFMarkRecordDeleted(raw, 2, 1));
        // The handle is closed before the table is opened again, so that the deletion mark is
        // written to the file by then.
        DBFClose(raw);
    }
    auto table = DbfTable::Open(file);
    ASSERT_NE(table, nullptr);
    // A deleted record still counts and keeps its number, which is why "LT" is found at 3 and not
    // at 2.
    EXPECT_EQ(table->record_count(), 4);
    EXPECT_EQ(table->Seek("25"), std::nullopt);  // no key chosen yet
    EXPECT_FALSE(table->SelectKey({"NO_SUCH"}));
    // Column names match without regard to case. The failed selection just before does not prevent
    // a later valid one.
    ASSERT_TRUE(table->SelectKey({"mod_code"}));
    EXPECT_EQ(table->Seek("25"), 0);
    EXPECT_EQ(table->Seek("59"), std::nullopt);
    EXPECT_EQ(table->Seek("LT"), 3);
    EXPECT_EQ(table->Seek("L"), std::nullopt);  // no partial matches
    EXPECT_EQ(table->text(3, table->field_index("MOD_DESC")), "Left side");
    // A record or field number out of range gives empty text: record 9 of a table of four, then
    // field 7 of a table of two columns.
    EXPECT_EQ(table->text(9, 0), "");
    EXPECT_EQ(table->text(0, 7), "");
}

// The rejected inputs are, in order: a three-character value for a width of 2, two values for one
// column, a column name of 13 characters where dBASE allows 10, a numeric column, and a width of
// 255.
TEST(DbfTableTest, CreateRejectsValuesThatDoNotFit) {
    testsupport::TempDir dir;
    std::string error;
    EXPECT_FALSE(DbfTable::Create(dir / "MOD.DBF", {{"MOD_CODE", 'C', 2}}, {{"259"}}, &error));
    EXPECT_NE(error.find("longer than 2"), std::string::npos) << error;
    EXPECT_FALSE(DbfTable::Create(dir / "MOD.DBF", {{"MOD_CODE", 'C', 2}}, {{"25", "x"}}, &error));
    EXPECT_FALSE(DbfTable::Create(dir / "MOD.DBF", {{"MODIFIER_CODE", 'C', 2}}, {}, &error));
    EXPECT_FALSE(DbfTable::Create(dir / "MOD.DBF", {{"AMOUNT", 'N', 10, 2}}, {}, &error));
    EXPECT_FALSE(DbfTable::Create(dir / "MOD.DBF", {{"MOD_CODE", 'C', 255}}, {}, &error));
    EXPECT_FALSE(std::filesystem::exists(dir / "MOD.DBF"));
    // The folder must be wholly empty: a rejected table leaves no partly written file behind under
    // another name either.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The text mixes CRLF and LF line ends and has no line end after the last row. Blanks around the
// header's parts are dropped, a doubled quote inside quotes stands for one, and a comma or line
// break inside quotes belongs to the value. "RT," still gives two values, the second empty.
TEST(DbfSourceTest, ParsesHeaderQuotesAndComments) {
    std::string error;
    const auto source = platform::ParseDbfSource(
        "# a comment\r\n"
        "MOD_CODE:C:2, MOD_DESC : C : 60\r\n"
        "\r\n"
        "25,\"Significant, separate service\"\r\n"
        "LT,\"The \"\"left\"\" side\"\n"
        "RT,\n"
        "59,\"two\nlines\"",
        &error);
    ASSERT_TRUE(source) << error;
    ASSERT_EQ(source->columns.size(), 2u);
    EXPECT_EQ(source->columns[1].name, "MOD_DESC");
    EXPECT_EQ(source->columns[1].type, 'C');
    EXPECT_EQ(source->columns[1].width, 60);
    const Rows expected = {{"25", "Significant, separate service"},
                           {"LT", "The \"left\" side"},
                           {"RT", ""},
                           {"59", "two\nlines"}};
    EXPECT_EQ(source->rows, expected);
}

TEST(DbfSourceTest, MalformedSources) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "no header"},
        {"MOD_CODE:C\n", "NAME:TYPE:WIDTH"},
        {"MOD_CODE:C:two\n", "NAME:TYPE:WIDTH"},
        {"MOD_CODE:C:2\n25,extra\n", "line 2"},
        {"MOD_CODE:C:2,MOD_DESC:C:9\n# note\n25,\"open\n", "line 3: unterminated quote"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(platform::ParseDbfSource(text, &error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

// The bundled example sources build tables that the lookups read.
TEST(CodeTablesTest, ExampleCodeTables) {
    const std::filesystem::path sources = std::filesystem::path(SOURCE_DATA_DIR) / ".." / "examples" / "status" /
                                          "code-tables";
    testsupport::TempDir dir;
    for (const char* name : {"RESPCODE", "HCPCS", "ICD", "REVCODE", "MOD"}) {
        std::string error;
        const auto source =
            platform::ParseDbfSource(testsupport::read_file(sources / (std::string(name) + ".csv")), &error);
        ASSERT_TRUE(source) << name << ": " << error;
        // Columns and widths come from the header of each source, so this also checks that the
        // headers name the columns the lookups need.
        create_table(dir / (std::string(name) + ".DBF"), source->columns, source->rows);
    }
    CodeTables tables(dir.path());
    ASSERT_TRUE(tables.OpenStatusTable());
    EXPECT_EQ(tables.DescribeStatusCode('C', "A2"),
              "Acknowledgement/Acceptance into adjudication system-The claim/encounter has been accepted into the "
              "adjudication system.");
    EXPECT_EQ(tables.DescribeStatusCode('S', "1"), "For more detailed information, see remittance advice.");
    EXPECT_EQ(tables.DescribeStatusCode('E', "85"), "Billing Provider");
    EXPECT_EQ(tables.DescribeCode(2, "97110"), "Therapeutic exercises, each 15 minutes");
    // This is searched as "2Z0000" and two blanks, so the row in the ICD source must carry type
    // "2".
    EXPECT_EQ(tables.DescribeCode(3, "Z0000"),
              "Encounter for general adult medical examination without abnormal findings");
    // The leading zero has to survive parsing and storing, since "300" would be a different key.
    EXPECT_EQ(tables.DescribeCode(4, "0300"), "Laboratory - general");
    EXPECT_EQ(tables.DescribeCode(5, "59"), "Distinct procedural service");
}

}  // namespace
