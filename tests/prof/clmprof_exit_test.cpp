// SPDX-License-Identifier: Apache-2.0
// The failures of clmprof as a user meets them: the real program run in a
// directory of its own, its exit code and its exact message on standard error.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_files.h"

namespace {

using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

// A header record with the EMC version at offset 245 and nothing else.
std::string header_record(const std::string& version = "301") {
    std::string line = "AA0" + std::string(317, ' ');
    line.replace(243, 5, "00" + version);
    return line;
}

struct ProgramRun {
    int exit_code;
    std::string error;
};

ProgramRun run_clmprof(const TempDir& dir) {
    int code = testsupport::run_in(dir.path(), std::string("'") + CLMPROF_PATH + "' 2>stderr.txt");
    return {code, read_file(dir / "stderr.txt")};
}

void copy_spec(const TempDir& dir) {
    std::filesystem::copy_file(std::string(SOURCE_DATA_DIR) + "/emcsp301.dat", dir / "emcsp301.dat");
}

struct ExitCase {
    const char* name;
    int exit_code;
    const char* message;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ClmprofExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ClmprofExit, EndsWithItsMessageAndCode) {
    const ExitCase& c = GetParam();
    TempDir dir;
    const std::string name = c.name;
    if (name == "input_missing") {
        // nothing in the directory
    } else if (name == "not_an_emc_file") {
        write_file(dir / "TRANS.DAT", "BA0 this is not a header\r\n");
    } else if (name == "output_cannot_open") {
        write_file(dir / "TRANS.DAT", header_record() + "\r\n");
        std::filesystem::create_directory(dir / "ANSI837.DAT");
    } else if (name == "unsupported_version") {
        write_file(dir / "TRANS.DAT", header_record("999") + "\r\n");
    } else if (name == "unknown_record") {
        copy_spec(dir);
        write_file(dir / "TRANS.DAT", header_record() + "\r\nQQ0 unknown\r\n");
    } else if (name == "line_too_long") {
        copy_spec(dir);
        write_file(dir / "TRANS.DAT", header_record() + "\r\nBA0" + std::string(992, 'X') + "\r\n");
    } else if (name == "blank_identifier") {
        copy_spec(dir);
        write_file(dir / "TRANS.DAT", header_record() + "\r\n   blank identifier\r\n");
    } else if (name == "header_only") {
        copy_spec(dir);
        write_file(dir / "TRANS.DAT", header_record() + "\r\n");
    }
    ProgramRun run = run_clmprof(dir);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.error, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ClmprofExit,
    ::testing::Values(
        ExitCase{"input_missing", 6, "\n\n Input File not found\n\n Program Terminated\n"},
        ExitCase{"not_an_emc_file", 2, "\n\n TRANS.DAT Input Invalid\n\n Program Terminated\n"},
        ExitCase{"output_cannot_open", 8, "\n\n ANSI837.DAT Open Failed\n\n Program Terminated\n"},
        ExitCase{"unsupported_version", 10,
                 "\n\nUnable to open EMC Record Specification\n  EMC Version 999 Not Supported"},
        ExitCase{"unknown_record", 12, "\n\n Unsupported EMC Record Type: QQ0\n Program Terminated"},
        ExitCase{"line_too_long", 18, "\n\n Input Record Length Overrun on ID BA0\n Program Terminated"},
        ExitCase{"blank_identifier", 20, "\n\n Blank Record ID on Input File\n Program Terminated"},
        ExitCase{"header_only", 22,
                 "\n\n TRANS.DAT Incomplete: Last Record Is Not the File Trailer ZA0\n\n Program Terminated\n"}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST(ClmprofExit, AFileWithoutClaimsGivesEmptyOutput) {
    TempDir dir;
    copy_spec(dir);
    write_file(dir / "TRANS.DAT", header_record() + "\r\nZA0\r\n");
    ProgramRun run = run_clmprof(dir);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(read_file(dir / "ANSI837.DAT"), "");
}

// A TRANS.DAT cut short (a partial copy, a full disk on the billing side):
// wherever the cut falls before the file trailer, the run fails with its own
// message and exit code, and what was written stays without trailers, so the
// interchange can never pass for a complete one.
TEST(ClmprofExit, AFileCutBeforeItsTrailerIsNotASuccess) {
    const char* kMessage = "\n\n TRANS.DAT Incomplete: Last Record Is Not the File Trailer ZA0\n\n Program Terminated\n";
    const std::string whole = read_file(std::string(SOURCE_DATA_DIR) + "/../examples/professional/TRANS.DAT");
    const std::size_t trailer = whole.rfind("\nZA0") + 1;
    ASSERT_GT(trailer, 0u);

    // Every record boundary before the trailer, and the middle of every record.
    std::vector<std::size_t> cuts;
    for (std::size_t start = 0; start < trailer;) {
        const std::size_t end = whole.find('\n', start) + 1;
        cuts.push_back(start + (end - start) / 2);
        cuts.push_back(end);
        start = end;
    }
    TempDir dir;
    copy_spec(dir);
    for (std::size_t cut : cuts) {
        write_file(dir / "TRANS.DAT", whole.substr(0, cut));
        ProgramRun run = run_clmprof(dir);
        EXPECT_EQ(run.exit_code, 22) << "cut at " << cut;
        EXPECT_EQ(run.error, kMessage) << "cut at " << cut;
        EXPECT_EQ(read_file(dir / "ANSI837.DAT").find("IEA*"), std::string::npos) << "cut at " << cut;
    }

    // The whole file, also without the line end of its trailer, converts.
    for (const std::string& input : {whole, whole.substr(0, whole.size() - 2)}) {
        write_file(dir / "TRANS.DAT", input);
        ProgramRun run = run_clmprof(dir);
        EXPECT_EQ(run.exit_code, 0) << run.error;
        const std::string output = read_file(dir / "ANSI837.DAT");
        EXPECT_EQ(output.substr(output.rfind("IEA*"), 4), "IEA*");
    }
}

}  // namespace
