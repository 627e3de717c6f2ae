// SPDX-License-Identifier: Apache-2.0
// The failures of clminst as a user meets them: the real program run in a
// directory of its own, its exit code and its exact message on standard error.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/test_files.h"

namespace {

using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

// A file header record 01 with the EMC version at offset 190 and nothing else.
std::string header_record(const std::string& version = "60") {
    std::string line = "01" + std::string(586, ' ');
    line.replace(190, 2, version);
    return line;
}

struct ProgramRun {
    int exit_code;
    std::string error;
};

ProgramRun run_clminst(const TempDir& dir) {
    int code = testsupport::run_in(dir.path(), std::string("'") + CLMINST_PATH + "' 2>stderr.txt");
    return {code, read_file(dir / "stderr.txt")};
}

void copy_spec(const TempDir& dir) {
    std::filesystem::copy_file(std::string(SOURCE_DATA_DIR) + "/emcspc60.dat", dir / "emcspc60.dat");
}

struct ExitCase {
    const char* name;
    int exit_code;
    const char* message;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ClminstExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ClminstExit, EndsWithItsMessageAndCode) {
    const ExitCase& c = GetParam();
    TempDir dir;
    const std::string name = c.name;
    if (name == "input_missing") {
        // nothing in the directory
    } else if (name == "not_an_emc_file") {
        write_file(dir / "TRANS.DAT", "10 this is not a file header\r\n");
    } else if (name == "output_cannot_open") {
        write_file(dir / "TRANS.DAT", header_record() + "\r\n");
        std::filesystem::create_directory(dir / "ANSI837.DAT");
    } else if (name == "unsupported_version") {
        write_file(dir / "TRANS.DAT", header_record("99") + "\r\n");
    } else if (name == "line_too_long") {
        copy_spec(dir);
        write_file(dir / "TRANS.DAT", header_record() + "\r\n10" + std::string(994, 'X') + "\r\n");
    } else if (name == "blank_identifier") {
        copy_spec(dir);
        // An empty line; a line of blanks is a type that is passed over.
        write_file(dir / "TRANS.DAT", header_record() + "\r\n\r\n");
    }
    ProgramRun run = run_clminst(dir);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.error, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ClminstExit,
    ::testing::Values(
        ExitCase{"input_missing", 6, "\n\n Input File not found\n\n Program Terminated\n"},
        ExitCase{"not_an_emc_file", 2, "\n\n Input File is not an EMC file\n\n Program Terminated\n"},
        ExitCase{"output_cannot_open", 8, "\n\n ANSI837.DAT Open Failed\n\n Program Terminated\n"},
        ExitCase{"unsupported_version", 10,
                 "Unable to open EMC Record Specification\n  EMC Version 99 Not Supported"},
        ExitCase{"line_too_long", 18, "\n\n Input Record Length Overrun on ID 10X\n Program Terminated"},
        ExitCase{"blank_identifier", 20, "\n\n Blank Record ID on Input File\n Program Terminated"}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

// Record types the institutional layout does not know are passed over.
TEST(ClminstExit, UnknownRecordTypesArePassedOver) {
    TempDir dir;
    copy_spec(dir);
    write_file(dir / "TRANS.DAT", header_record() + "\r\n77 unknown type\r\n99\r\n");
    ProgramRun run = run_clminst(dir);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(read_file(dir / "ANSI837.DAT"), "");
}

// A file cut short: the claims written so far stay, without trailers.
TEST(ClminstExit, FileWithoutItsTrailerIsIncomplete) {
    TempDir dir;
    copy_spec(dir);
    std::string whole = read_file(std::string(EXAMPLES_DIR) + "/institutional/TRANS.DAT");
    const std::size_t trailer = whole.rfind("\n99") + 1;
    ASSERT_NE(trailer, 0u);
    write_file(dir / "TRANS.DAT", whole.substr(0, trailer));
    ProgramRun run = run_clminst(dir);
    EXPECT_EQ(run.exit_code, 22);
    EXPECT_EQ(run.error, "\n\n TRANS.DAT Incomplete: Last Record Is Not the File Trailer 99\n\n Program Terminated\n");
    std::string output = read_file(dir / "ANSI837.DAT");
    EXPECT_NE(output.find("CLM*"), std::string::npos);
    EXPECT_EQ(output.find("IEA*"), std::string::npos);
}

}  // namespace
