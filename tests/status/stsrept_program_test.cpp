// stsrept as a user meets it, the real program run in a folder of its own:
// outputs that cannot be written, outputs that must not be destroyed, 277
// files cut short, files with a byte-order mark and indented segments, ISA
// delimiters that coincide.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

#include "status/text_forms.h"
#include "tests/status/status_test_tables.h"
#include "tests/support/test_files.h"

#ifdef STSREPT_BINARY
namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::write_file;

const fs::path kData = TEST_DATA_DIR;
const std::string kSample = "277/x212-claim-level-status.277";
const std::string kSampleReport = "report/x212-claim-level-status.txt";
// The listing line of the sample under the name in.277.
const std::string kSampleListing = "20131031|1147|000000005|54321|000000907|1|0001|3|3|0|0|IN.277\r\n";

class StsreptProgram : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "tables");
        statustest::CreateReportCodeTables(dir / "tables");
        fs::create_directories(dir / "config/Corvane");
        write_file(dir / "config/Corvane/Brellix.conf", "[General]\nDataDirectory=" + (dir / "tables").string() + "\n");
        fs::create_directories(work);
        write_file(work / "ANSI277.IMP", status::PadRight("Patient", 49) + status::PadRight("2100D", 20) +
                                             "NM103,NM104\r\n" + status::PadRight("Status", 49) +
                                             status::PadRight("2200D", 20) + "0_STC01-1\r\n");
    }

    // The program with its arguments, as a shell command run in the working folder.
    std::string Command(const std::string& arguments) const {
        return "env LC_ALL=C XDG_CONFIG_HOME='" + (dir / "config").string() + "' timeout 60 '" STSREPT_BINARY "' " +
               arguments;
    }
    // Runs the program; its standard error goes to stderr.txt.
    int Run(const std::string& arguments) {
        return testsupport::run_in(work, Command(arguments) + " 2>'" + (dir / "stderr.txt").string() + "'");
    }
    std::string Stderr() const { return read_file(dir / "stderr.txt"); }
    std::string Sample() const { return read_file(kData / kSample); }

    testsupport::TempDir dir;
    fs::path work = dir / "work";
};

// A full disk: every output mode ends with exit code 8 and the message, on
// standard error because the output cannot take it either.
TEST_F(StsreptProgram, AnOutputThatCannotBeWrittenEndsWithExitCode8) {
    fs::create_symlink("/dev/full", work / "full");
    write_file(work / "in.277", Sample());
    fs::create_directories(work / "in");
    write_file(work / "in" / "a.277", Sample());
    for (const std::string arguments : {"in.277 full", "in.277 full /ERR_ONLY", "in.277 full /IMPORT",
                                        "in.277 full /DIR_ONE", "in full /DIR_ALL"}) {
        EXPECT_EQ(Run(arguments), 8) << arguments;
        EXPECT_EQ(Stderr(), "Stsrept Message\nUnable to write output file 'full'\n") << arguments;
        EXPECT_TRUE(fs::is_symlink(work / "full")) << arguments;
    }
}

// Structure errors that cannot be recorded (ANSI277.ERR on a full disk) make
// the run fail like an output that cannot be written: what it produced lacks
// them.
TEST_F(StsreptProgram, AnErrorReportThatCannotBeWrittenEndsWithExitCode8) {
    std::string text = Sample();
    const std::size_t trn = text.find("TRN*2*ABCXYZ2~");
    ASSERT_NE(trn, std::string::npos);
    text.replace(trn, 3, "TRX");
    write_file(work / "in.277", text);
    const std::vector<std::string> runs{"in.277 out.txt", "in.277 out.txt /ERR_ONLY", "in.277 out.txt /IMPORT",
                                        "in.277 out.txt /DIR_ONE"};
    for (const std::string& arguments : runs) {
        EXPECT_NE(Run(arguments), 8) << arguments;
        EXPECT_NE(read_file(work / "ANSI277.ERR").find("Segment Number: "), std::string::npos) << arguments;
    }
    fs::remove(work / "ANSI277.ERR");
    fs::create_symlink("/dev/full", work / "ANSI277.ERR");
    for (const std::string& arguments : runs) {
        EXPECT_EQ(Run(arguments), 8) << arguments;
        EXPECT_EQ(read_file(work / "out.txt"), "Unable to write output file 'ANSI277.ERR'\r\n") << arguments;
        EXPECT_EQ(Stderr(), "") << arguments;
        EXPECT_TRUE(fs::is_symlink(work / "ANSI277.ERR")) << arguments;
    }
}

// An output that names the input is refused before anything is removed; the
// message goes to standard error so that the input stays as it was.
TEST_F(StsreptProgram, AnOutputThatIsTheInputIsRefused) {
    write_file(work / "same.277", Sample());
    write_file(work / "ANSI277.ERR", "old errors");
    fs::create_symlink("same.277", work / "link.277");
    fs::create_directories(work / "in");
    write_file(work / "in" / "a.277", Sample());
    struct Case {
        std::string arguments;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {"same.277 same.277", "Output file 'same.277' is the input file 'same.277'"},
             {"same.277 ./same.277 /IMPORT", "Output file './same.277' is the input file 'same.277'"},
             {"same.277 link.277 /DIR_ONE", "Output file 'link.277' is the input file 'same.277'"},
             {"link.277 same.277 /unknown", "Output file 'same.277' is the input file 'link.277'"},
             {"in in /DIR_ALL", "Output file 'in' is the input directory 'in'"},
             {"in ./in/ /DIR_ALL", "Output file './in/' is the input directory 'in'"},
         }) {
        EXPECT_EQ(Run(c.arguments), 8) << c.arguments;
        EXPECT_EQ(Stderr(), "Stsrept Message\n" + c.message + "\n") << c.arguments;
        EXPECT_EQ(read_file(work / "same.277"), Sample()) << c.arguments;
        EXPECT_TRUE(fs::is_symlink(work / "link.277")) << c.arguments;
        EXPECT_EQ(read_file(work / "ANSI277.ERR"), "old errors") << c.arguments;
        EXPECT_EQ(read_file(work / "in" / "a.277"), Sample()) << c.arguments;
    }
}

// A FIFO named as output is opened and written like a file, not deleted.
TEST_F(StsreptProgram, AFifoAsOutputIsWrittenNotDeleted) {
    write_file(work / "in.277", Sample());
    ASSERT_EQ(::mkfifo((work / "out.fifo").c_str(), 0600), 0);
    const int rc = testsupport::run_in(work, "{ timeout 20 cat out.fifo >got.txt & } ; " + Command("in.277 out.fifo") +
                                                 "; rc=$?; wait; exit $rc");
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(fs::is_fifo(work / "out.fifo"));
    EXPECT_EQ(read_file(work / "got.txt"), read_file(kData / kSampleReport));

    // A failed run with nobody reading: the message goes to standard error
    // rather than waiting for a reader.
    EXPECT_EQ(Run("missing.277 out.fifo"), 8);
    EXPECT_EQ(Stderr(), "Stsrept Message\nUnable to locate ANSI-277 file 'missing.277'\n");
    EXPECT_TRUE(fs::is_fifo(work / "out.fifo"));
}

// A pipe whose reader has gone fails like a full disk. (The output is a link
// of the test folder to the program's standard output, so that nothing
// outside the folder could be removed.)
TEST_F(StsreptProgram, AnOutputPipeWithoutReaderEndsWithExitCode8) {
    write_file(work / "in.277", Sample());
    fs::create_symlink("/proc/self/fd/1", work / "stdout");
    const int rc = testsupport::run_in(
        work, "{ sleep 0.3; " + Command("in.277 stdout") + " 2>stderr.txt; echo $? >rc.txt; } | :");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(read_file(work / "rc.txt"), "8\n");
    EXPECT_EQ(read_file(work / "stderr.txt"), "Stsrept Message\nUnable to write output file 'stdout'\n");
    EXPECT_TRUE(fs::is_symlink(work / "stdout"));
}

// A device named as output is written, never deleted (a private null device
// in the test folder; creating one needs the privilege to do so).
TEST_F(StsreptProgram, ADeviceAsOutputIsWrittenNotDeleted) {
    if (::mknod((work / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "no privilege to create a device node";
    }
    write_file(work / "in.277", Sample());
    for (const std::string arguments : {"in.277 null", "in.277 null /IMPORT", "in.277 null /DIR_ONE",
                                        "missing.277 null"}) {
        Run(arguments);
        EXPECT_EQ(Stderr(), "") << arguments;
        EXPECT_TRUE(fs::is_character_file(work / "null")) << arguments;
    }
}

// A 277 cut short at any segment terminator before its IEA (the interchange
// still open) ended prematurely; an empty file has no ISA.
TEST_F(StsreptProgram, AFileCutShortIsNotASuccess) {
    const std::string whole = Sample();
    const std::size_t iea = whole.rfind("IEA*");
    ASSERT_NE(iea, std::string::npos);
    const std::string message = "Input file 'in.277' ended prematurely\r\n";
    for (std::size_t end = whole.find("~\n"); end < iea; end = whole.find("~\n", end + 1)) {
        write_file(work / "in.277", whole.substr(0, end + 2));
        EXPECT_EQ(Run("in.277 report.txt"), 28) << "cut after " << whole.substr(0, end + 1);
        EXPECT_EQ(read_file(work / "report.txt"), message) << "cut after " << whole.substr(0, end + 1);
    }

    // Every mode; the directory listing passes over a cut file.
    write_file(work / "in.277", whole.substr(0, whole.find("~\n", whole.size() / 2) + 2));
    EXPECT_EQ(Run("in.277 import.txt /IMPORT"), 28);
    EXPECT_EQ(read_file(work / "import.txt"), message);
    EXPECT_EQ(Run("in.277 list.txt /DIR_ONE"), 28);
    EXPECT_EQ(read_file(work / "list.txt"), message);
    fs::create_directories(work / "in");
    fs::copy_file(work / "in.277", work / "in" / "cut.277");
    write_file(work / "in" / "in.277", whole);
    EXPECT_EQ(Run("in list.txt /DIR_ALL"), 0);
    EXPECT_EQ(read_file(work / "list.txt"), kSampleListing);

    write_file(work / "in.277", "");
    for (const std::string arguments : {"in.277 out.txt", "in.277 out.txt /IMPORT", "in.277 out.txt /DIR_ONE"}) {
        EXPECT_EQ(Run(arguments), 12) << arguments;
        EXPECT_EQ(read_file(work / "out.txt"),
                  "Input file 'in.277' is not a valid ANSI-277 file (missing ISA segment)\r\n")
            << arguments;
    }
}

// A UTF-8 byte-order mark and one indented segment per line, as some public
// files come: read like the plain file.
TEST_F(StsreptProgram, AByteOrderMarkAndIndentedSegmentsAreRead) {
    std::string indented = "\xEF\xBB\xBF  ";
    for (char c : Sample()) {
        indented += c == '\n' ? std::string("\r\n\t  ") : std::string(1, c);
    }
    write_file(work / "in.277", indented);
    EXPECT_EQ(Run("in.277 report.txt"), 0) << read_file(work / "report.txt");
    EXPECT_EQ(read_file(work / "report.txt"), read_file(kData / kSampleReport));
    EXPECT_EQ(Run("in.277 list.txt /DIR_ONE"), 0);
    EXPECT_EQ(read_file(work / "list.txt"), kSampleListing);
}

// An ISA whose component separator is its element separator cannot be read.
TEST_F(StsreptProgram, CoincidingDelimitersMakeAnInvalidFile) {
    std::string text = Sample();
    ASSERT_EQ(text[104], ':');
    text[104] = '*';
    write_file(work / "in.277", text);
    EXPECT_EQ(Run("in.277 report.txt"), 12);
    EXPECT_EQ(read_file(work / "report.txt"),
              "Input file 'in.277' is not a valid ANSI-277 file (invalid ISA segment delimiters)\r\n");
}

}  // namespace
#endif
