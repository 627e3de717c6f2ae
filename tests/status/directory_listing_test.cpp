// SPDX-License-Identifier: Apache-2.0
// The directory listing of /DIR_ONE and /DIR_ALL: one summary line per 277
// file, bad files left out, the result of a single file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dbf_table.h"
#include "status/constants.h"
#include "status/directory_listing.h"
#include "status/run_context.h"
#include "tests/status/sample_files.h"
#include "tests/status/x12_test_texts.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using status::StatusRun;

// TEST_DATA_DIR is a macro that must be defined when this is compiled. The public samples have a
// separate root in kSamples, so a bare file name does not tell which of the two folders it lives
// in.
const fs::path kData = TEST_DATA_DIR;
const fs::path kSamples = statustest::kSampleDir;

// The listing line of each test file, as read from the files' envelopes and units.
const std::map<std::string, std::string> kLines = {
    {"x212-claim-level-status.277",
     "20131031|1147|000000005|54321|000000907|1|0001|3|3|0|0|X212-CLAIM-LEVEL-STATUS.277\r\n"},
    {"x212-receiver-level-status.277",
     "20131031|1147|000000005|54321|000000907|1|0001|0|1|0|0|X212-RECEIVER-LEVEL-STATUS.277\r\n"},
    {"x214-claim-accepted.277",
     "20110311|1008|EMEDNYBAT|XDZ|000014420|14420|000014420|0|0|1|4|X214-CLAIM-ACCEPTED.277\r\n"},
    {"x093-claim-with-service-line.277",
     "20020808|0931|952931460|Trading Partner|000000002|2|0002|1|1|0|0|X093-CLAIM-WITH-SERVICE-LINE.277\r\n"},
    // A provider unit and two claims.
    {"provider-and-payment.277",
     "20240105|1230|SENDER1|RECEIVER1|000000101|11|1001|2|3|0|0|PROVIDER-AND-PAYMENT.277\r\n"},
    // Envelope values of the first set; the acknowledgement interchange counts as acknowledgements.
    {"multi-envelope.277", "20240301|0900|SENDA|RECVA|000000301|31|3101|3|3|0|1|MULTI-ENVELOPE.277\r\n"},
    {"ack-errors-only.277", "20240201|0800|CLEARHOUSE|PROVIDER|000000202|21|2001|0|0|4|6|ACK-ERRORS-ONLY.277\r\n"},
};

// One subscriber claim under a complete chain of levels. Each HL after the first names its parent
// in the second element (2 under 1, 3 under 2, 4 under 3). The claim has trace T1 and a single
// status, which gives the counts 1|1 in the expected line of bar.277.
const std::string kClaimBody =
    "HL*1**20*1~NM1*PR*2*ACME*****PI*1~HL*2*1*21*1~NM1*41*2*SUB*****46*2~HL*3*2*19*1~"
    "NM1*1P*2*DOC*****XX*3~HL*4*3*22*0~NM1*IL*1*DOE*JOHN****MI*4~TRN*2*T1~STC*F1:3*20240101~";

// The receiver-level sample cut off inside its STC.
std::string TruncatedFile() {
    const std::string whole = testsupport::read_file(kSamples / "x212-receiver-level-status.277");
    // The marker is 13 characters long, so the text ends right after "2005", in the middle of a
    // date and without a segment terminator. The marker must occur in the sample: with npos the
    // sum wraps round to 12 and only the first 12 characters would be left.
    return whole.substr(0, whole.find("STC*E0:0*2005") + 13);
}

// Keeps inputs and output in separate folders. Tests fill `input`, call WriteDirectoryListing with
// that folder and a list of names, then compare LIST.TXT in `work` and the message left in `run`.
// Nothing but the listing code writes to LIST.TXT.
class ListingTest : public ::testing::Test {
protected:
    // These tests build a StatusRun directly instead of going through the driver, so the loop
    // tables have to be set up here before a file is read.
    void SetUp() override { status::BuildLoopTables(run.LoopDataStore); }

    // `from` is a file of the test data, or "277/NAME" a public sample.
    void CopyIn(const std::string& from, const std::string& name) {
        // rfind with position 0 is a starts-with test, and substr(4) drops the "277/" prefix.
        // "277/a.277" is taken from kSamples as a.277, while "report/a.277" keeps its folder under
        // kData. copy_file fails if the target exists, so a name can be copied once per test.
        fs::copy_file(from.rfind("277/", 0) == 0 ? kSamples / from.substr(4) : kData / from, input / name);
    }
    std::string Listing() const { return testsupport::read_file(work / "LIST.TXT"); }

    testsupport::TempDir input;
    testsupport::TempDir work;
    // Built from work.path(), so `work` has to stay declared above it: members are initialised in
    // declaration order.
    StatusRun run{work.path()};
};

TEST_F(ListingTest, AllFilesInListOrderBadOnesLeftOut) {
    REQUIRE_SAMPLE(kSamples);
    for (const auto& [name, line] : kLines) {
        // The name prefix tells the source: x214-claim-accepted.277 comes from the public samples,
        // ack-errors-only.277 from the report folder.
        const std::string folder = name.rfind("x2", 0) == 0 || name.rfind("x0", 0) == 0 ? "277/" : "report/";
        CopyIn(folder + name, name);
    }
    // The next files have no entry in kLines. They are in the name list below, so a line written
    // for one of them makes the comparison fail.
    CopyIn("report/structure-error.277", "structure-error.277");
    testsupport::write_file(input / "notes.txt", "These are not the files you are looking for.\r\n");
    testsupport::write_file(input / "cut.277", TruncatedFile());
    fs::create_directory(input / "sub");
    // Only a claim group (GS01 "HC"): read without error, nothing to list.
    std::string claims_only = statustest::File277("005010X212", kClaimBody);
    // Old and new text are both five characters long, so the rest of the file keeps its position.
    claims_only.replace(claims_only.find("GS*HN"), 5, "GS*HC");
    testsupport::write_file(input / "claims-only.277", claims_only);
    // A sender code holding the listing's delimiter.
    std::string bar = statustest::File277("005010X212", kClaimBody);
    // The new code is one character longer. In the listing the bar must turn into a blank, "SEND
    // ER", or the line would have 13 fields instead of 12.
    bar.replace(bar.find("*SENDER*"), 8, "*SEND|ER*");
    testsupport::write_file(input / "bar.277", bar);

    // The order is neither alphabetical nor that of kLines, so a listing that sorts its files
    // fails. The last name is never created, because its message is the one checked at the end.
    const std::vector<std::string> names = {"x214-claim-accepted.277",
                                            "notes.txt",
                                            "x212-claim-level-status.277",
                                            "sub",
                                            "structure-error.277",
                                            "multi-envelope.277",
                                            "claims-only.277",
                                            "x212-receiver-level-status.277",
                                            "cut.277",
                                            "bar.277",
                                            "ack-errors-only.277",
                                            "x093-claim-with-service-line.277",
                                            "provider-and-payment.277",
                                            "missing.277"};
    // With the flag set to true the result stays 0 although several of the files are bad. The
    // single-file test passes false and gets the file's own result.
    EXPECT_EQ(status::WriteDirectoryListing(run, input.path().string(), "LIST.TXT", true, names), 0);

    std::string expected;
    // Built by walking the names, since iterating over kLines would give the map's sorted order.
    for (const std::string& name : names) {
        if (const auto it = kLines.find(name); it != kLines.end()) expected += it->second;
        if (name == "bar.277") expected += "20240105|1230|SEND ER|RECEIVER|000000905|7|0001|1|1|0|0|BAR.277\r\n";
    }
    EXPECT_EQ(Listing(), expected);
    // The last file could not be opened.
    EXPECT_EQ(run.PendingMessage, "Input file '" + (input / "missing.277").string() +
                                      " is not a valid ANSI-277 file (unexpected exception)");
}

TEST_F(ListingTest, SingleFileGivesItsOwnResult) {
    REQUIRE_SAMPLE(kSamples);
    testsupport::write_file(input / "cut.277", TruncatedFile());
    testsupport::write_file(input / "notes.txt", "not X12");
    CopyIn("277/x093-claim-with-service-line.277", "x093-claim-with-service-line.277");
    CopyIn("report/structure-error.277", "structure-error.277");
    // The expected messages show the joined path with its slash, although the directory is passed
    // without one.
    const std::string folder = input.path().string() + "/";

    struct Case {
        const char* name;
        int result;
        std::string message;
        std::string listing;
    };
    // The file with the structure error holds a complete claim before the error, yet its expected
    // listing is empty: a file that fails leaves no line behind.
    const Case cases[] = {
        {"cut.277", status::exit_code::kEndedPrematurely, "Input file '" + folder + "cut.277' ended prematurely", ""},
        {"notes.txt", status::exit_code::kInvalidInput,
         "Input file '" + folder + "notes.txt' is not a valid ANSI-277 file (missing ISA segment)", ""},
        {"structure-error.277", status::exit_code::kRecoveryAttempted,
         "Input file '" + folder +
             "structure-error.277 is not a valid ANSI-277 file (response load failed - recovery attempted). "
             "See ANSI277.ERR file for additional error information.",
         ""},
        {"x093-claim-with-service-line.277", 0, "", kLines.at("x093-claim-with-service-line.277")},
    };
    for (const Case& c : cases) {
        // All cases share one run. Without this the message of the case before would still be
        // there, and the last case expects none.
        run.PendingMessage.clear();
        // The directory is given without its trailing separator.
        EXPECT_EQ(status::WriteDirectoryListing(run, " " + input.path().string() + " ", "LIST.TXT", false, {c.name}),
                  c.result)
            << c.name;
        EXPECT_EQ(run.PendingMessage, c.message) << c.name;
        EXPECT_EQ(Listing(), c.listing) << c.name;
    }
}

#ifdef STSREPT_BINARY
// Runs the built program instead of calling the listing code, so it also covers how the switches
// choose the files and where the final message goes.
class ListingProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "tables");
        std::string error;
        // The program stops with an error if this table cannot be opened, but a listing needs no
        // codes, so no rows are given. A failed assertion in SetUp also keeps the test body from
        // running.
        ASSERT_TRUE(platform::DbfTable::Create(dir / "tables/RESPCODE.DBF",
                                               {{"SRC_TYPE", 'C', 1}, {"SRC_CODE", 'C', 8}, {"SRC_DESC", 'C', 254}},
                                               {}, &error))
            << error;
        fs::create_directories(dir / "config/Corvane");
        testsupport::write_file(dir / "config/Corvane/Brellix.conf",
                                "[General]\nDataDirectory=" + (dir / "tables").string() + "\n");
        fs::create_directories(dir / "in/sub");
    }
    // The program starts in `dir`, so paths in the arguments are relative to it. The settings
    // variable is set for the child process alone.
    int Run(const std::string& arguments) {
        return testsupport::run_in(dir.path(), "env XDG_CONFIG_HOME='" + (dir / "config").string() + "' '" +
                                                   STSREPT_BINARY + "' " + arguments);
    }

    testsupport::TempDir dir;
};

TEST_F(ListingProgramTest, DirAllListsTheValidFilesInDirectoryOrder) {
    REQUIRE_SAMPLE(kSamples);
    fs::copy_file(kSamples / "x212-claim-level-status.277", dir / "in/x212-claim-level-status.277");
    fs::copy_file(kSamples / "x214-claim-accepted.277", dir / "in/x214-claim-accepted.277");
    testsupport::write_file(dir / "in/readme.txt", "not X12\r\n");

    EXPECT_EQ(Run("in list.txt /DIR_ALL"), 0);
    std::string expected;
    // The order of a directory iterator is unspecified, so the expectation is read from the same
    // unchanged folder. The `sub` folder and readme.txt are not in kLines and add nothing.
    for (const auto& entry : fs::directory_iterator(dir / "in")) {
        if (const auto it = kLines.find(entry.path().filename().string()); it != kLines.end()) expected += it->second;
    }
    EXPECT_EQ(testsupport::read_file(dir / "list.txt"), expected);
}

TEST_F(ListingProgramTest, DirOneOnATruncatedFileEndsWithItsMessage) {
    REQUIRE_SAMPLE(kSamples);
    testsupport::write_file(dir / "in/cut.277", TruncatedFile());
    EXPECT_EQ(Run("in/cut.277 list.txt /DIR_ONE"), status::exit_code::kEndedPrematurely);
    // No listing line was written, so the output file holds just the message, with the path as
    // typed on the command line.
    EXPECT_EQ(testsupport::read_file(dir / "list.txt"), "Input file 'in/cut.277' ended prematurely\r\n");
}
#endif

}  // namespace
