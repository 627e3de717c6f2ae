// SPDX-License-Identifier: Apache-2.0
// The import file: the field specification ANSI277.IMP and one line per claim
// status response.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/dbf_table.h"
#include "status/constants.h"
#include "status/import_writer.h"
#include "status/run_context.h"
#include "status/text_forms.h"
#include "status/x12_reader.h"
#include "tests/status/sample_files.h"
#include "tests/status/x12_test_texts.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using status::StatusRun;
using status::TImportSpecification;

// Holds the project's own test files; the public samples are found through kSamples.
const fs::path kData = TEST_DATA_DIR;
const fs::path kSamples = statustest::kSampleDir;

// A data line of ANSI277.IMP: caption in columns 1-49, loops in 50-69,
// references from 70 on.
std::string SpecLine(const std::string& caption, const std::string& loops, const std::string& references) {
    // 49 and 20 columns put the references at column 70. Caption and loops have to fit their
    // widths for the layout to hold.
    return status::PadRight(caption, 49) + status::PadRight(loops, 20) + references + "\r\n";
}

// Comments at the start and between data lines, comma lists, occurrence prefixes.
const std::string kSpecification = "! ANSI277.IMP: import fields of the claim status response\r\n" +
                                   SpecLine("Payer name", "2100A", "NM103") +
                                   SpecLine("Subscriber name, else patient", "2100D, 2100E", "NM103, NM104") +
                                   SpecLine("Patient name, else subscriber", "2100E,2100D", "NM103,NM104") +
                                   SpecLine("Claim trace number", "2200D", "TRN02") + "\r\n" +
                                   "! status of the claim\r\n" +
                                   SpecLine("First status category", "2200D", "0_STC01-1") +
                                   SpecLine("First status code", "", "0_STC01-2") +
                                   SpecLine("Second status code", "2200D", "1_STC01-2") +
                                   SpecLine("Patient control number", "2200D", "REF02*EJ") +
                                   SpecLine("Line procedure (not held for import)", "2220D", "SVC01-2") +
                                   SpecLine("Service date", "2200D", "DTP03");

// Load comes first, since the import takes its columns from the specification kept in `run`.
// ImportOfFile or ImportOfText then opens an input and hands over to Write, which leaves the text
// in `imported` and returns the result code. Several inputs can follow one Load.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override { status::BuildLoopTables(run.LoopDataStore); }

    bool Load(const std::string& specification) {
        // Replaces the file of an earlier Load in the same test.
        testsupport::write_file(work / "ANSI277.IMP", specification);
        return status::LoadImportSpecification(run);
    }
    int ImportOfFile(const fs::path& file) {
        status::OpenInput(run, file.string());
        return Write();
    }
    int ImportOfText(const std::string& text) {
        // The text has no file behind it; the name is the one the run knows the input by.
        status::OpenInputText(run, "in.277", text);
        return Write();
    }
    int Write() {
        // A fresh stream for each call, so `imported` holds the lines of the last input and not a
        // running total.
        std::ostringstream output;
        const int rc = status::WriteImportFile(run, output);
        // The input is closed before the result is returned, also after an error, so the same run
        // can open the next file.
        status::CloseInput(run);
        imported = output.str();
        return rc;
    }

    testsupport::TempDir work;
    StatusRun run{work.path()};
    std::string imported;
};

TEST_F(ImportTest, SpecificationEntriesFollowTheDataLines) {
    ASSERT_TRUE(Load(kSpecification));
    const TImportSpecification& spec = run.ImportSpecification;
    // Ten data lines; the two comment lines and the empty line between them give no entry.
    ASSERT_EQ(spec.size(), 10u);
    // The caption keeps its padding up to the full column width.
    EXPECT_EQ(spec[0].Caption, status::PadRight("Payer name", 49));
    EXPECT_EQ(spec[0].Loops, status::PadRight("2100A", 20));
    EXPECT_EQ(spec[0].References, "NM103");
    // -1 marks a reference without an occurrence prefix.
    EXPECT_EQ(spec[0].StatusIndex, -1);
    EXPECT_EQ(spec[4].Caption, status::PadRight("First status category", 49));
    // The prefix is split off: "0_STC01-1" becomes reference STC01-1 with index 0.
    EXPECT_EQ(spec[4].References, "STC01-1");
    EXPECT_EQ(spec[4].StatusIndex, 0);
    EXPECT_EQ(spec[6].StatusIndex, 1);
    EXPECT_EQ(spec[8].References, "SVC01-2");
    EXPECT_EQ(spec[9].References, "DTP03");

    // Short lines give short or empty fields; columns after 119 are ignored.
    ASSERT_TRUE(Load("Caption only\n" + std::string(49, ' ') + "2100A" + std::string(15, ' ') + "NM103" +
                     std::string(45, ' ') + "IGNORED\n"));
    // The first line stops after 12 columns, so its loops are empty. In the second, 49 + 5 + 15
    // characters put NM103 at column 70; with 45 blanks the field fills columns 70 to 119, and
    // IGNORED starts at 120.
    ASSERT_EQ(run.ImportSpecification.size(), 2u);
    EXPECT_EQ(run.ImportSpecification[0].Caption, "Caption only");
    EXPECT_EQ(run.ImportSpecification[0].Loops, "");
    EXPECT_EQ(run.ImportSpecification[1].References, "NM103" + std::string(45, ' '));
}

TEST_F(ImportTest, SpecificationThatCannotBeLoaded) {
    EXPECT_FALSE(status::LoadImportSpecification(run));  // no ANSI277.IMP
    fs::create_directory(work / "ANSI277.IMP");
    EXPECT_FALSE(status::LoadImportSpecification(run));  // not a file
    // The folder has to go, or Load could not create a file of that name.
    fs::remove(work / "ANSI277.IMP");
    // What stands before the underscore must be a number; a letter or nothing at all makes the
    // whole load fail.
    EXPECT_FALSE(Load(SpecLine("Bad prefix", "2200D", "X_STC01-2")));
    EXPECT_FALSE(Load(SpecLine("Empty prefix", "2200D", "_STC01-2")));
    // A file without data lines is valid and differs from a failed load: the result is true and
    // the list is empty.
    EXPECT_TRUE(Load("! comments only\r\n\r\n"));
    EXPECT_TRUE(run.ImportSpecification.empty());
}

TEST_F(ImportTest, OneLinePerClaimOfTheSampleResponse) {
    REQUIRE_SAMPLE(kSamples);
    ASSERT_TRUE(Load(kSpecification));
    ASSERT_EQ(ImportOfFile(kSamples / "x212-claim-level-status.277"), 0) << run.PendingMessage;
    // Five envelope values, then the ten fields, each closed by a bar. The first two claims have
    // no dependent, so the patient field falls back from 2100E to 2100D and repeats the
    // subscriber. The third finds JOSEPH in 2100E. Its service line is not held for the import, so
    // the procedure field stays empty.
    EXPECT_EQ(imported,
              "20131031|1147|000000907|1|0001|ABC INSURANCE|SMITH FRED|SMITH FRED|ABCXYZ1|P3|317||SM123456||"
              "20050831-20050906|\r\n"
              "20131031|1147|000000907|1|0001|ABC INSURANCE|JONES MARY|JONES MARY|ABCXYZ2|F0|3||J0234567||"
              "20050731-20050809|\r\n"
              "20131031|1147|000000907|1|0001|ABC INSURANCE|MANN JOHN|MANN JOSEPH|ABCXYC3|F2|88||MA345678|||\r\n");
}

TEST_F(ImportTest, SecondStatusAndIndexBeyondTheTenth) {
    // Occurrences count from zero: 1 is the second STC, 10 the eleventh.
    ASSERT_TRUE(Load(SpecLine("Second status code", "2200D", "1_STC01-2") +
                     SpecLine("Eleventh status", "2200D", "10_STC01-2") +
                     SpecLine("Entity of the second", "2200D", "1_STC01-3")));
    const std::string body =
        "HL*1**20*1~NM1*PR*2*ACME*****PI*1~HL*2*1*21*1~NM1*41*2*SUB*****46*2~HL*3*2*19*1~"
        "NM1*1P*2*DOC*****XX*3~HL*4*3*22*0~NM1*IL*1*DOE*JOHN****MI*4~TRN*2*T1~"
        "STC*F1:3*20240101~STC*F2:88:QC*20240101~";
    ASSERT_EQ(ImportOfText(statustest::File277("005010X212", body)), 0);
    // The claim has two statuses. The second, F2:88:QC, gives 88 and QC; the eleventh does not
    // exist and gives an empty field, not an error.
    EXPECT_EQ(imported, "20240105|1230|000000905|7|0001|88||QC|\r\n");
}

TEST_F(ImportTest, BarInsideAValueBecomesABlank) {
    // The bar separates the fields of the import line, so one inside a value would shift the
    // fields behind it.
    ASSERT_TRUE(Load(SpecLine("Subscriber last name", "2100D", "NM103") + SpecLine("Claim", "2200D", "TRN02")));
    const std::string body =
        "HL*1**20*1~NM1*PR*2*ACME*****PI*1~HL*2*1*21*1~NM1*41*2*SUB*****46*2~HL*3*2*19*1~"
        "NM1*1P*2*DOC*****XX*3~HL*4*3*22*0~NM1*IL*1*SMITH|JONES*ANN****MI*4~TRN*2*A|B|C~"
        "STC*F1:3*20240101~";
    ASSERT_EQ(ImportOfText(statustest::File277("005010X212", body)), 0);
    EXPECT_EQ(imported, "20240105|1230|000000905|7|0001|SMITH JONES|A B C|\r\n");
}

TEST_F(ImportTest, NoLinesWithoutClaimResponses) {
    REQUIRE_SAMPLE(kSamples);
    ASSERT_TRUE(Load(kSpecification));
    // An acknowledgement, and a response with receiver-level status only.
    for (const char* name : {"x214-claim-accepted.277", "x212-receiver-level-status.277"}) {
        // An input without claim responses is no failure: the result is 0 and the output is empty.
        EXPECT_EQ(ImportOfFile(kSamples / name), 0) << name;
        EXPECT_EQ(imported, "") << name;
    }
}

TEST_F(ImportTest, SpecificationWithoutDataLinesGivesTheEnvelopeValues) {
    REQUIRE_SAMPLE(kSamples);
    ASSERT_TRUE(Load("! nothing chosen\r\n"));
    ASSERT_EQ(ImportOfFile(kSamples / "x093-claim-with-service-line.277"), 0);
    // The claim still gets its line, with nothing after the envelope values.
    EXPECT_EQ(imported, "20020808|0931|000000002|2|0002|\r\n");
}

TEST_F(ImportTest, StructureErrorEndsTheFile) {
    ASSERT_TRUE(Load(SpecLine("Claim", "2200D", "TRN02")));
    const fs::path input = kData / "report/structure-error.277";
    ASSERT_EQ(ImportOfFile(input), status::exit_code::kRecoveryAttempted);
    // The claim before the error has already been written and stays in the output; the notice
    // follows it. The result code and the pending message report the error as well.
    EXPECT_EQ(imported,
              "20240401|0800|000000401|51|5101|GOODCLAIM|\r\n"
              "\r\n\r\n  CRITICAL FILE STRUCTURE ERROR - PROCESSING ENDING PREMATURELY\r\n"
              "  See Error Report File ANSI277.ERR For More Information\r\n");
    EXPECT_EQ(run.PendingMessage, "Input file '" + input.string() +
                                      " is not a valid ANSI-277 file (response load failed - recovery attempted). "
                                      "See ANSI277.ERR file for additional error information.");
}

#ifdef STSREPT_BINARY
TEST(StsreptImportProgram, WritesTheImportFileOrFailsWithoutSpecification) {
    REQUIRE_SAMPLE(kSamples);
    testsupport::TempDir dir;
    fs::create_directories(dir / "tables");
    // The status table must open; an empty one will do for the import.
    std::string error;
    // An empty field list here would not do: the table needs its three columns, but no rows.
    ASSERT_TRUE(platform::DbfTable::Create(dir / "tables/RESPCODE.DBF",
                                           {{"SRC_TYPE", 'C', 1}, {"SRC_CODE", 'C', 8}, {"SRC_DESC", 'C', 254}}, {},
                                           &error))
        << error;
    fs::create_directories(dir / "config/Corvane");
    testsupport::write_file(dir / "config/Corvane/Brellix.conf",
                            "[General]\nDataDirectory=" + (dir / "tables").string() + "\n");
    fs::copy_file(kSamples / "x093-claim-with-service-line.277", dir / "in.277");
    // Run twice unchanged; the specification file added in between is what makes the difference.
    const std::string command =
        "env XDG_CONFIG_HOME='" + (dir / "config").string() + "' '" + STSREPT_BINARY + "' in.277 import.txt /IMPORT";

    // The specification is looked for in the working folder, where none exists yet. The failure
    // text goes into the output file.
    EXPECT_EQ(testsupport::run_in(dir.path(), command), status::exit_code::kImportSpecificationFailed);
    EXPECT_EQ(testsupport::read_file(dir / "import.txt"), "Unable to load import field specification file.\r\n");

    testsupport::write_file(dir / "ANSI277.IMP", "! fields\r\n" + SpecLine("Patient", "2100D", "NM103,NM104") +
                                                     SpecLine("Status", "2200D", "0_STC01-1"));
    EXPECT_EQ(testsupport::run_in(dir.path(), command), 0);
    // The message of the first run is gone, so the output was started anew.
    EXPECT_EQ(testsupport::read_file(dir / "import.txt"), "20020808|0931|000000002|2|0002|POPPINS MARY|P1|\r\n");
}
#endif

}  // namespace
