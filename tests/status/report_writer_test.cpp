// SPDX-License-Identifier: Apache-2.0
// The readable status report: whole reports of the public sample files and of
// small files covering provider-level status, payment lines, /ERR_ONLY,
// several envelopes and structure errors; the stsrept program end to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "status/code_lookup.h"
#include "status/constants.h"
#include "status/report_writer.h"
#include "status/run_context.h"
#include "status/text_forms.h"
#include "status/x12_reader.h"
#include "tests/status/sample_files.h"
#include "tests/status/status_test_tables.h"
#include "tests/status/x12_test_texts.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using status::StatusRun;

const fs::path kData = TEST_DATA_DIR;
const fs::path kSamples = statustest::kSampleDir;

const std::string kCritical =
    "\r\n\r\n  CRITICAL FILE STRUCTURE ERROR - PROCESSING ENDING PREMATURELY\r\n"
    "  See Error Report File ANSI277.ERR For More Information\r\n";

// A run as the driver prepares it: code tables written into a test
// directory, the fixed "$1,234.56" money form, the loop tables built.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        statustest::CreateReportCodeTables(tables.path());
        run.CodeTables = std::make_unique<status::CodeTables>(tables.path());
        ASSERT_TRUE(run.CodeTables->OpenStatusTable());
        run.MoneyFormat = status::MoneyFormat("C");
        status::BuildLoopTables(run.LoopDataStore);
    }

    int ReportOfFile(const fs::path& file, bool errors_only = false) {
        status::OpenInput(run, file.string());
        return Write(errors_only);
    }
    int ReportOfText(const std::string& text, bool errors_only = false) {
        status::OpenInputText(run, "in.277", text);
        return Write(errors_only);
    }
    int Write(bool errors_only) {
        std::ostringstream output;
        const int rc = status::WriteStatusReport(run, output, errors_only);
        status::CloseInput(run);
        report = output.str();
        return rc;
    }

    testsupport::TempDir tables;
    testsupport::TempDir work;
    StatusRun run{work.path()};
    std::string report;
};

struct WholeReportCase {
    const char* input;     // under the test data directory; "277/NAME" a public sample, "examples/NAME" an example
    const char* expected;  // under the test data directory
    bool errors_only;
    int result;
};

class WholeReportTest : public ReportTest, public ::testing::WithParamInterface<WholeReportCase> {};

TEST_P(WholeReportTest, MatchesExpectedReport) {
    const WholeReportCase& c = GetParam();
    const std::string name = c.input;
    fs::path input = kData / name;
    if (name.rfind("277/", 0) == 0) {
        input = kSamples / name.substr(4);
        REQUIRE_SAMPLE(input);
    } else if (name.rfind("examples/", 0) == 0) {
        input = fs::path(EXAMPLES_DIR) / name.substr(9);
    }
    EXPECT_EQ(ReportOfFile(input, c.errors_only), c.result) << run.PendingMessage;
    EXPECT_EQ(report, testsupport::read_file(kData / c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Reports, WholeReportTest,
    ::testing::Values(
        // The bundled example: claims of two subscribers and of a dependent
        // with a service line; /ERR_ONLY changes nothing in a status response.
        WholeReportCase{"examples/status/claim-status.277", "report/claim-status.txt", false, 0},
        WholeReportCase{"examples/status/claim-status.277", "report/claim-status.txt", true, 0},
        // Public samples: claims of a subscriber and of a dependent with a service line.
        WholeReportCase{"277/x212-claim-level-status.277", "report/x212-claim-level-status.txt", false, 0},
        // /ERR_ONLY changes nothing in a status response.
        WholeReportCase{"277/x212-claim-level-status.277", "report/x212-claim-level-status.txt", true, 0},
        WholeReportCase{"277/x212-receiver-level-status.277", "report/x212-receiver-level-status.txt", false, 0},
        WholeReportCase{"277/x214-claim-accepted.277", "report/x214-claim-accepted.txt", false, 0},
        WholeReportCase{"277/x093-claim-with-service-line.277", "report/x093-claim-with-service-line.txt", false, 0},
        // Provider-level status, contacts, payment and check lines, three
        // triplets per STC, modifiers and revenue codes, a second claim by TRN.
        WholeReportCase{"report/provider-and-payment.277", "report/provider-and-payment.txt", false, 0},
        // Accepted acknowledgement claims are left out; the totals count them.
        WholeReportCase{"report/ack-errors-only.277", "report/ack-errors-only.txt", true, 0},
        // Banners of a second transaction set, group and interchange; a
        // skipped non-HN group; numbering across sets; totals per envelope.
        WholeReportCase{"report/multi-envelope.277", "report/multi-envelope.txt", false, 0},
        // A claim without STC: the report ends after the last good unit.
        WholeReportCase{"report/structure-error.277", "report/structure-error.txt", false,
                        status::exit_code::kRecoveryAttempted},
        // A bad GS date in the second group: the open envelopes are closed.
        WholeReportCase{"report/header-error.277", "report/header-error.txt", false,
                        status::exit_code::kInvalidInput}));

TEST_F(ReportTest, AcknowledgementWithoutErrorsOnlyShowsEveryClaim) {
    ASSERT_EQ(ReportOfFile(kData / "report/ack-errors-only.277"), 0);
    for (const char* banner : {"*** Claim Acknowledgement # 1 ***", "*** Claim Acknowledgement # 4 ***",
                               "--- Claim # 3 Service Line Acknowledgement # 2 ---", "  Trace #: ACKCLAIM1\r\n"}) {
        EXPECT_NE(report.find(banner), std::string::npos) << banner;
    }
}

TEST_F(ReportTest, StructureErrorSetsMessageAndErrorReport) {
    const fs::path input = kData / "report/structure-error.277";
    ASSERT_EQ(ReportOfFile(input), status::exit_code::kRecoveryAttempted);
    EXPECT_EQ(run.PendingMessage, "Input file '" + input.string() +
                                      " is not a valid ANSI-277 file (response load failed - recovery attempted). "
                                      "See ANSI277.ERR file for additional error information.");
    status::CloseErrorReport(run);
    EXPECT_EQ(testsupport::read_file(work / "ANSI277.ERR"),
              "\r\nSegment Number: 17\r\nCurrent Loop Level: 2200D\r\n\r\nExpected STC 2000D/E\r\n");
}

TEST_F(ReportTest, FatalStructureErrorEndsWithCriticalNotice) {
    const std::string text = statustest::File277("005010X212", "NM1*PR*2*ACME*****PI*1~HL*1**20*1~");
    ASSERT_EQ(ReportOfText(text), status::exit_code::kInvalidInput);
    EXPECT_EQ(run.PendingMessage,
              "Input file 'in.277 is not a valid ANSI-277 file (response load failed). "
              "See ANSI277.ERR file for additional error information.");
    EXPECT_EQ(report,
              "Status Response Created (GS04/05):       01/05/2024  12:30\r\n"
              "Sender Code (GS02):                      SENDER\r\n"
              "Receiver Code (GS03):                    RECEIVER\r\n"
              "\r\n" +
                  kCritical);
}

TEST_F(ReportTest, ReaderFailureInServiceLineStillWritesTheClaim) {
    // The input ends inside the line's STC: the claim block is written, the
    // line is not, and the reader's code and message stand.
    const std::string text =
        statustest::Isa() + "GS*HN*SENDER*RECEIVER*20240105*1230*7*X*005010X212~ST*277*0001~"
                            "BHT*0010*08*1*20240105*1230*DG~HL*1**20*1~NM1*PR*2*ACME*****PI*1~HL*2*1*21*1~"
                            "NM1*41*2*SUB*****46*2~HL*3*2*19*1~NM1*1P*2*DOC*****XX*3~HL*4*3*22*0~"
                            "NM1*IL*1*DOE*JOHN****MI*4~TRN*2*T1~STC*F1:3*20240101~SVC*HC:99213*10~STC*F1:3";
    ASSERT_EQ(ReportOfText(text), status::exit_code::kEndedPrematurely);
    EXPECT_EQ(run.PendingMessage, "Input file 'in.277' ended prematurely");
    EXPECT_NE(report.find("  Trace #: T1\r\n"), std::string::npos);
    EXPECT_EQ(report.find("Service Line"), std::string::npos);
    ASSERT_GE(report.size(), kCritical.size());
    EXPECT_EQ(report.substr(report.size() - kCritical.size()), kCritical);
}

TEST_F(ReportTest, PaymentLineOfBlanksIsNotWritten) {
    // A payment amount that is not a number, with neither date nor method,
    // leaves nothing on its line; the check line still follows.
    const std::string body =
        "HL*1**20*1~NM1*PR*2*ACME*****PI*1~HL*2*1*21*1~NM1*41*2*SUB*****46*2~HL*3*2*19*1~"
        "NM1*1P*2*DOC*****XX*3~HL*4*3*22*0~NM1*IL*1*DOE*JOHN****MI*4~TRN*2*T1~"
        "STC*F1:3*20240101***1X2***20240105~";
    ASSERT_EQ(ReportOfText(statustest::File277("005010X212", body)), 0);
    EXPECT_NE(report.find("  Status Date: 01/01/2024\r\n  Check Issue/EFT Eff Date: 01/05/2024\r\n\r\n"),
              std::string::npos)
        << report;
}

TEST_F(ReportTest, StatusHeadingOnlyWhenAValueIsGiven) {
    // The first STC holds only its triplet: no heading, the triplet follows
    // the empty line. The second brings a status date: heading and date.
    const std::string body =
        "HL*1**20*1~NM1*PR*2*ACME*****PI*1~HL*2*1*21*1~NM1*41*2*SUB*****46*2~HL*3*2*19*1~"
        "NM1*1P*2*DOC*****XX*3~HL*4*3*22*0~NM1*IL*1*DOE*JOHN****MI*4~TRN*2*T1~"
        "STC*F1:3~STC*F2:88*20240101~";
    ASSERT_EQ(ReportOfText(statustest::File277("005010X212", body)), 0);
    EXPECT_NE(report.find("  Trace #: T1\r\n"
                          "\r\n"
                          "Status Response #1:\r\n"
                          "  Category:  F1 - Finalized/Payment-The claim/line has been paid.\r\n"
                          "  Status:     3 - Claim has been adjudicated and is awaiting payment cycle.\r\n"
                          "\r\n"
                          "Status General:\r\n"
                          "  Status Date: 01/01/2024\r\n"
                          "\r\n"
                          "Status Response #2:\r\n"
                          "  Category:  F2 - Finalized/Denial-The claim/line has been denied.\r\n"
                          "  Status:    88 - Entity not eligible for benefits for submitted dates\r\n"
                          "                  of service.\r\n"
                          "\r\n\r\nTotal Responses In This Transaction Set:  1\r\n"),
              std::string::npos)
        << report;
}

#ifdef STSREPT_BINARY
// The program itself: code tables found through the DataDirectory setting.
TEST(StsreptReportProgram, WritesTheReportOfASampleFile) {
    REQUIRE_SAMPLE(kSamples);
    testsupport::TempDir dir;
    fs::create_directories(dir / "tables");
    statustest::CreateReportCodeTables(dir / "tables");
    fs::create_directories(dir / "config/Corvane");
    testsupport::write_file(dir / "config/Corvane/Brellix.conf",
                            "[General]\nDataDirectory=" + (dir / "tables").string() + "\n");
    fs::copy_file(kSamples / "x214-claim-accepted.277", dir / "in.277");

    const std::string command = "env LC_ALL=C XDG_CONFIG_HOME='" + (dir / "config").string() + "' '" +
                                STSREPT_BINARY + "' in.277 report.txt";
    EXPECT_EQ(testsupport::run_in(dir.path(), command), 0);
    EXPECT_EQ(testsupport::read_file(dir / "report.txt"),
              testsupport::read_file(kData / "report/x214-claim-accepted.txt"));
    EXPECT_FALSE(fs::exists(dir / "ANSI277.ERR"));

    // A structure error: exit code 14 and the message alone in the output.
    fs::copy_file(kData / "report/structure-error.277", dir / "bad.277");
    const std::string bad_command = "env LC_ALL=C XDG_CONFIG_HOME='" + (dir / "config").string() + "' '" +
                                    STSREPT_BINARY + "' bad.277 report.txt /ERR_ONLY";
    EXPECT_EQ(testsupport::run_in(dir.path(), bad_command), status::exit_code::kRecoveryAttempted);
    EXPECT_EQ(testsupport::read_file(dir / "report.txt"),
              "Input file 'bad.277 is not a valid ANSI-277 file (response load failed - recovery attempted). "
              "See ANSI277.ERR file for additional error information.\r\n");
    EXPECT_TRUE(fs::exists(dir / "ANSI277.ERR"));
}
#endif

}  // namespace
