// SPDX-License-Identifier: Apache-2.0
// The command lines of the programs and tools, through the real binaries:
// --help and --version answer on standard output with exit code 0 and touch
// no file; every other command line behaves as before (a converter run
// without arguments, stsrept with its source, output and switch, a tool
// with wrong arguments).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::write_file;

struct Program {
    const char* name;
    const char* path;
};

const Program kPrograms[] = {{"clmprof", CLMPROF_PATH},
                             {"clminst", CLMINST_PATH},
                             {"stsrept", STSREPT_PATH},
                             {"ackrept", ACKREPT_PATH},
                             {"emcgen", EMCGEN_PATH},
                             {"make_code_tables", MAKE_CODE_TABLES_PATH}};

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

class CommandLine : public ::testing::Test {
protected:
    // Runs `path` with `arguments` in the working folder; its standard
    // output and standard error go to files of the test folder.
    int Run(const std::string& path, const std::string& arguments) {
        return testsupport::run_in(work, "env LC_ALL=C XDG_CONFIG_HOME='" + (dir / "config").string() + "' '" +
                                             path + "' " + arguments + " >'" + (dir / "stdout.txt").string() +
                                             "' 2>'" + (dir / "stderr.txt").string() + "'");
    }
    std::string Stdout() const { return read_file(dir / "stdout.txt"); }
    std::string Stderr() const { return read_file(dir / "stderr.txt"); }
    // The names in the working folder, sorted.
    std::string Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(work)) names.insert(entry.path().filename().string());
        std::string all;
        for (const auto& name : names) all += name + " ";
        return all;
    }

    void SetUp() override { fs::create_directories(work); }

    testsupport::TempDir dir;
    fs::path work = dir / "work";
};

class InfoRequest : public CommandLine, public ::testing::WithParamInterface<Program> {};

TEST_P(InfoRequest, VersionIsTheProjectVersion) {
    const Program& p = GetParam();
    EXPECT_EQ(Run(p.path, "--version"), 0);
    EXPECT_EQ(Stdout(), std::string(p.name) + " (emc-claims) " CLAIMS_VERSION "\n");
    EXPECT_EQ(Stderr(), "");
}

TEST_P(InfoRequest, HelpGivesUsageFilesAndManualPage) {
    const Program& p = GetParam();
    // In a folder holding a converter's input: the help converts nothing.
    fs::copy_file(fs::path(EXAMPLES_DIR) / "professional/TRANS.DAT", work / "TRANS.DAT");
    EXPECT_EQ(Run(p.path, "--help"), 0);
    const std::string help = Stdout();
    EXPECT_EQ(help.rfind(std::string("Usage: ") + p.name, 0), 0u) << help;
    EXPECT_NE(help.find("Reads:"), std::string::npos) << help;
    EXPECT_NE(help.find("Writes:"), std::string::npos) << help;
    EXPECT_NE(help.find(std::string("--help | --version")), std::string::npos) << help;
    EXPECT_EQ(help.substr(help.rfind('\n', help.size() - 2) + 1),
              std::string("The manual page tells more: man ") + p.name + "\n");
    EXPECT_EQ(Stderr(), "");
    EXPECT_EQ(Entries(), "TRANS.DAT ");
}

INSTANTIATE_TEST_SUITE_P(Programs, InfoRequest, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLine, ConvertersWithoutArgumentsStillConvert) {
    for (const char* path : {CLMPROF_PATH, CLMINST_PATH}) {
        fs::remove_all(work);
        fs::create_directories(work);
        EXPECT_EQ(Run(path, ""), 6) << path;
        EXPECT_EQ(Stderr(), "\n\n Input File not found\n\n Program Terminated\n") << path;
        EXPECT_EQ(Stdout(), "") << path;
    }
    // Arguments other than a lone --help or --version are ignored as before.
    fs::copy_file(fs::path(EXAMPLES_DIR) / "professional/TRANS.DAT", work / "TRANS.DAT");
    fs::copy_file(fs::path(SOURCE_DATA_DIR) / "emcsp301.dat", work / "emcsp301.dat");
    for (const std::string arguments : {"", "--help --version", "-h", "--Version"}) {
        fs::remove(work / "ANSI837.DAT");
        EXPECT_EQ(Run(CLMPROF_PATH, arguments), 0) << arguments << Stderr();
        EXPECT_EQ(read_file(work / "ANSI837.DAT").rfind("ISA*", 0), 0u) << arguments;
        EXPECT_EQ(Stdout(), "") << arguments;
    }
}

TEST_F(CommandLine, StsreptArgumentsKeepTheirMeaning) {
    // Without arguments: the usage message and exit code 4.
    EXPECT_EQ(Run(STSREPT_PATH, ""), 4);
    EXPECT_EQ(Stderr(), "Stsrept Message\nUsage: STSREPT.EXE SOURCE_277_FILE REPORT_OUTPUT_FILE\n");
    EXPECT_EQ(Stdout(), "");
    // --help beside an output name is a source file name.
    EXPECT_EQ(Run(STSREPT_PATH, "--help out.txt"), 8);
    EXPECT_EQ(read_file(work / "out.txt"), "Unable to locate ANSI-277 file '--help'\r\n");
    EXPECT_EQ(Run(STSREPT_PATH, "--version out.txt /DIR_ONE"), 8);
    EXPECT_EQ(read_file(work / "out.txt"), "Unable to locate ANSI-277 file '--version'\r\n");
    EXPECT_EQ(Stdout(), "");
    // --help as the switch is an unknown switch: the run goes on to the code
    // tables (none here).
    write_file(work / "in.277", "ISA");
    EXPECT_EQ(Run(STSREPT_PATH, "in.277 out.txt --help"), 2);
    EXPECT_EQ(read_file(work / "out.txt"), "Unable to open status response code table.\r\n");
    EXPECT_EQ(Stdout(), "");
}

TEST_F(CommandLine, ToolsWithWrongArgumentsEndWithTwo) {
    EXPECT_EQ(Run(EMCGEN_PATH, ""), 2);
    EXPECT_EQ(Stderr(), "emcgen: usage: emcgen <spec.dat> <description> <out TRANS.DAT>\n");
    EXPECT_EQ(Run(EMCGEN_PATH, "--help a b"), 1);  // a file name like any other
    EXPECT_EQ(Run(MAKE_CODE_TABLES_PATH, ""), 2);
    EXPECT_EQ(Stderr(), "usage: make_code_tables SOURCE_DIR OUTPUT_DIR\n");
    EXPECT_EQ(Run(MAKE_CODE_TABLES_PATH, "--version out"), 2);
    EXPECT_EQ(Stderr(), "make_code_tables: --version is not a directory\n");
}

}  // namespace
