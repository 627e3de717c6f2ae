// SPDX-License-Identifier: Apache-2.0
// stsrept as a user meets it, the real program run in a folder of its own:
// outputs that cannot be written, outputs that must not be destroyed, 277
// files cut short, files with a byte-order mark and indented segments, ISA
// delimiters that coincide, damaged code tables, files that are not 277s,
// an error report that cannot be created, levels with many statuses,
// directories with FIFOs and odd names, two runs on one output.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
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
// The bundled example: three claims, one of a dependent with a service line.
const fs::path kSample = fs::path(EXAMPLES_DIR) / "status/claim-status.277";
const std::string kSampleReport = "report/claim-status.txt";
// The listing line of the example under the name in.277.
const std::string kSampleListing = "20261201|0930|NORTHPAYER|EMCCLINIC|000000412|412|4120|3|3|0|0|IN.277\r\n";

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

    // The program with its arguments, as a shell command run in the working
    // folder; a run that hangs is ended after `seconds` (exit code 124).
    std::string Command(const std::string& arguments, int seconds = 60) const {
        return "env LC_ALL=C XDG_CONFIG_HOME='" + (dir / "config").string() + "' timeout " + std::to_string(seconds) +
               " '" STSREPT_BINARY "' " + arguments;
    }
    // Runs the program; its standard error goes to stderr.txt.
    int Run(const std::string& arguments, int seconds = 60) {
        return testsupport::run_in(work, Command(arguments, seconds) + " 2>'" + (dir / "stderr.txt").string() + "'");
    }
    std::string Stderr() const { return read_file(dir / "stderr.txt"); }
    std::string Sample() const { return read_file(kSample); }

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
    const std::size_t trn = text.find("TRN*2*RC0002~");
    ASSERT_NE(trn, std::string::npos);
    text.replace(trn, 3, "TRX");
    write_file(work / "in.277", text);
    const std::vector<std::string> runs{"in.277 out.txt", "in.277 out.txt /ERR_ONLY", "in.277 out.txt /IMPORT",
                                        "in.277 out.txt /DIR_ONE"};
    for (const std::string& arguments : runs) {
        // Recorded in ANSI277.ERR: the run attempted recovery.
        EXPECT_EQ(Run(arguments), 14) << arguments;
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
    // A missing input: the message goes to the device like any output.
    const std::pair<const char*, int> runs[] = {
        {"in.277 null", 0}, {"in.277 null /IMPORT", 0}, {"in.277 null /DIR_ONE", 0}, {"missing.277 null", 8}};
    for (const auto& [arguments, exit_code] : runs) {
        EXPECT_EQ(Run(arguments), exit_code) << arguments;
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

// Little-endian fields of a dBASE header.
void PutBytes(std::string& table, std::size_t offset, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) table[offset + std::size_t(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
std::uint32_t GetBytes(const std::string& table, std::size_t offset, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(table[offset + std::size_t(i)]);
    }
    return value;
}

// A code table whose header does not agree with its file is not read: it is
// a table that cannot be opened, whatever it claims (a count of four billion
// records used to read past the end of the file for hours).
TEST_F(StsreptProgram, ACodeTableWithADamagedHeaderIsNotOpened) {
    write_file(work / "in.277", Sample());
    const std::string good = read_file(dir / "tables" / "RESPCODE.DBF");
    const std::uint32_t records = GetBytes(good, 4, 4);
    const std::uint32_t header_length = GetBytes(good, 8, 2);
    const std::uint32_t record_length = GetBytes(good, 10, 2);
    ASSERT_EQ(header_length, 32u * 4 + 1);  // three fields
    ASSERT_EQ(record_length, 1u + 1 + 8 + 254);
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    const std::vector<Damage> damages{
        {"4,294,967,295 records", [](std::string& t) { PutBytes(t, 4, 0xFFFFFFFF, 4); }},
        {"one record more than the file holds", [&](std::string& t) { PutBytes(t, 4, records + 1, 4); }},
        {"cut in half", [](std::string& t) { t.resize(t.size() / 2); }},
        {"cut inside the header", [](std::string& t) { t.resize(100); }},
        {"record length 65,535", [](std::string& t) { PutBytes(t, 10, 0xFFFF, 2); }},
        {"record length short of the fields", [&](std::string& t) { PutBytes(t, 10, record_length - 1, 2); }},
        {"record length beyond the fields", [&](std::string& t) { PutBytes(t, 10, record_length + 1, 2); }},
        {"field of width 0",
         [&](std::string& t) {
             t[32 + 32 + 16] = 0;  // SRC_CODE, the record length to match
             PutBytes(t, 10, record_length - 8, 2);
         }},
        {"header length beyond the file", [](std::string& t) { PutBytes(t, 8, 0xFFFF, 2); }},
        {"header length short of the field descriptors", [](std::string& t) { PutBytes(t, 8, 32 * 3, 2); }},
    };
    for (const Damage& damage : damages) {
        std::string table = good;
        damage.apply(table);
        write_file(dir / "tables" / "RESPCODE.DBF", table);
        EXPECT_EQ(Run("in.277 report.txt", 20), 2) << damage.what;
        EXPECT_EQ(read_file(work / "report.txt"), "Unable to open status response code table.\r\n") << damage.what;
    }
    write_file(dir / "tables" / "RESPCODE.DBF", good);
    EXPECT_EQ(Run("in.277 report.txt"), 0);
    EXPECT_EQ(read_file(work / "report.txt"), read_file(kData / kSampleReport));

    // A damaged procedure table gives empty descriptions, as a missing one does.
    std::string procedures = read_file(dir / "tables" / "HCPCS.DBF");
    PutBytes(procedures, 4, 0xFFFFFFFF, 4);
    write_file(dir / "tables" / "HCPCS.DBF", procedures);
    std::string expected = read_file(kData / kSampleReport);
    const std::string described =
        "  Code:    99203 - Office or other outpatient visit for the evaluation\r\n"
        "                   and management of a new patient\r\n";
    const std::size_t at = expected.find(described);
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, described.size(), "  Code:    99203 - \r\n");
    EXPECT_EQ(Run("in.277 report.txt", 20), 0);
    EXPECT_EQ(read_file(work / "report.txt"), expected);
}

// An output that names a file the run reads or keeps (the import layout, the
// error report, a code table, an entry of the listed directory) is refused
// before anything is removed, as an output naming the input is.
TEST_F(StsreptProgram, AnOutputThatIsAFileTheRunReadsIsRefused) {
    std::string bad = Sample();
    bad.replace(bad.find("TRN*2*RC0002~"), 3, "TRX");
    write_file(work / "in.277", Sample());
    write_file(work / "bad.277", bad);
    const std::string layout = read_file(work / "ANSI277.IMP");
    write_file(work / "ANSI277.ERR", "old errors");
    fs::create_directories(work / "in");
    write_file(work / "in" / "a.277", Sample());
    const std::string respcode = read_file(dir / "tables" / "RESPCODE.DBF");
    const std::string hcpcs = read_file(dir / "tables" / "HCPCS.DBF");
    const std::string tables = (dir / "tables").string();
    struct Case {
        std::string arguments;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {"in.277 ANSI277.IMP /IMPORT",
              "Output file 'ANSI277.IMP' is the import field specification file 'ANSI277.IMP'"},
             {"in.277 ./ANSI277.IMP",
              "Output file './ANSI277.IMP' is the import field specification file 'ANSI277.IMP'"},
             {"bad.277 ANSI277.ERR", "Output file 'ANSI277.ERR' is the error report file 'ANSI277.ERR'"},
             {"in.277 ANSI277.ERR /DIR_ONE", "Output file 'ANSI277.ERR' is the error report file 'ANSI277.ERR'"},
             {"in.277 " + tables + "/RESPCODE.DBF",
              "Output file '" + tables + "/RESPCODE.DBF' is the code table '" + tables + "/RESPCODE.DBF'"},
             {"in.277 " + tables + "/../tables/HCPCS.DBF /DIR_ONE",
              "Output file '" + tables + "/../tables/HCPCS.DBF' is the code table '" + tables + "/HCPCS.DBF'"},
             {"in in/a.277 /DIR_ALL", "Output file 'in/a.277' is in the input directory 'in'"},
             {"in ./in/list.txt /DIR_ALL", "Output file './in/list.txt' is in the input directory 'in'"},
         }) {
        EXPECT_EQ(Run(c.arguments), 8) << c.arguments;
        EXPECT_EQ(Stderr(), "Stsrept Message\n" + c.message + "\n") << c.arguments;
        EXPECT_EQ(read_file(work / "ANSI277.IMP"), layout) << c.arguments;
        EXPECT_EQ(read_file(work / "ANSI277.ERR"), "old errors") << c.arguments;
        EXPECT_EQ(read_file(dir / "tables" / "RESPCODE.DBF"), respcode) << c.arguments;
        EXPECT_EQ(read_file(dir / "tables" / "HCPCS.DBF"), hcpcs) << c.arguments;
        EXPECT_EQ(read_file(work / "in" / "a.277"), Sample()) << c.arguments;
        EXPECT_FALSE(fs::exists(work / "in" / "list.txt")) << c.arguments;
    }
    // The error report of a run that does not name it as output is replaced as ever.
    EXPECT_EQ(Run("bad.277 report.txt"), 14);
    EXPECT_NE(read_file(work / "ANSI277.ERR").find("Segment Number: "), std::string::npos);
}

// A file without a 277 transaction set (an 837, a 999, a 277 whose ST01 was
// edited) is not a valid 277 file; a file that also holds other groups is
// reported on its 277 sets alone.
TEST_F(StsreptProgram, AFileWithoutA277TransactionSetIsNotValid) {
    const std::string sample = Sample();
    auto edited = [&](std::vector<std::pair<std::string, std::string>> replacements) {
        std::string text = sample;
        for (const auto& [from, to] : replacements) {
            const std::size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        return text;
    };
    const std::string message = "Input file 'in.277' is not a valid ANSI-277 file (invalid or missing ST segment)\r\n";
    for (const std::string& text :
         {edited({{"GS*HN*", "GS*HC*"}, {"*005010X212~", "*005010X222A1~"}, {"ST*277*", "ST*837*"}}),
          edited({{"GS*HN*", "GS*FA*"}, {"*005010X212~", "*005010X231A1~"}, {"ST*277*", "ST*999*"}}),
          edited({{"ST*277*", "ST*837*"}}),
          sample.substr(0, sample.find("GS*")) + sample.substr(sample.find("IEA*"))}) {
        write_file(work / "in.277", text);
        for (const std::string arguments :
             {"in.277 out.txt", "in.277 out.txt /ERR_ONLY", "in.277 out.txt /IMPORT", "in.277 out.txt /DIR_ONE"}) {
            EXPECT_EQ(Run(arguments), 12) << arguments << "\n" << text;
            EXPECT_EQ(read_file(work / "out.txt"), message) << arguments << "\n" << text;
        }
    }

    // A group of claims before the status group: skipped.
    const std::size_t group = sample.find("GS*");
    write_file(work / "in.277", sample.substr(0, group) +
                                    "GS*HC*NORTHPAYER*EMCCLINIC*20261201*0930*9*X*005010X222A1~\nST*837*0001*005010X222A1~\n"
                                    "BHT*0019*00*1*20261201*0930*CH~\nSE*3*0001~\nGE*1*9~\n" +
                                    sample.substr(group));
    EXPECT_EQ(Run("in.277 report.txt"), 0);
    EXPECT_EQ(read_file(work / "report.txt"), read_file(kData / kSampleReport));
    EXPECT_EQ(Run("in.277 list.txt /DIR_ONE"), 0);
    EXPECT_EQ(read_file(work / "list.txt"), kSampleListing);
}

// An error report that cannot be created (a folder of that name): the run
// ends with its own message and code, and never points at the missing file.
TEST_F(StsreptProgram, AnErrorReportThatCannotBeCreatedEndsWithExitCode16) {
    std::string recovered = Sample();
    recovered.replace(recovered.find("TRN*2*RC0002~"), 3, "TRX");  // resumes at the next HL
    std::string fatal = Sample();
    fatal.replace(fatal.find("HL*1**20*1~"), 2, "XX");  // neither HL nor TRN after the BHT
    fs::create_directories(work / "ANSI277.ERR");
    for (const std::string& text : {recovered, fatal}) {
        write_file(work / "in.277", text);
        for (const std::string arguments : {"in.277 out.txt", "in.277 out.txt /ERR_ONLY", "in.277 out.txt /IMPORT",
                                            "in.277 out.txt /DIR_ONE"}) {
            EXPECT_EQ(Run(arguments), 16) << arguments;
            EXPECT_EQ(read_file(work / "out.txt"), "Cannot Open Error Report File ANSI277.ERR\r\n") << arguments;
        }
    }
    // Listing a whole directory ends with 0 and the good files' lines.
    fs::create_directories(work / "in");
    write_file(work / "in" / "bad.277", recovered);
    write_file(work / "in" / "in.277", Sample());
    EXPECT_EQ(Run("in list.txt /DIR_ALL"), 0);
    EXPECT_EQ(read_file(work / "list.txt"), kSampleListing);
    EXPECT_TRUE(fs::is_directory(work / "ANSI277.ERR"));
}

// Every status of a level is reported, past the tenth: 30 STCs of a claim,
// 12 of a service line. Repeated STCs print no new heading, only their
// triplet with the next number.
TEST_F(StsreptProgram, EveryStatusOfALevelIsReported) {
    std::string text = Sample();
    const std::string claim_status = "STC*P3:317*20261125**1240.50~\n";
    const std::string line_status = "STC*F2:88:QC*20261128~\n";
    const std::size_t line_at = text.find("SVC*HC:99203");
    const std::size_t line_stc = text.find(line_status, line_at);
    ASSERT_NE(line_stc, std::string::npos);
    std::string more_line_statuses;
    for (int i = 2; i <= 12; ++i) more_line_statuses += line_status;
    text.insert(line_stc + line_status.size(), more_line_statuses);
    const std::size_t claim_stc = text.find(claim_status);
    std::string more_claim_statuses;
    for (int i = 2; i <= 30; ++i) more_claim_statuses += claim_status;
    text.insert(claim_stc + claim_status.size(), more_claim_statuses);
    write_file(work / "in.277", text);

    std::string expected = read_file(kData / kSampleReport);
    auto triplets = [](const std::string& prefix, int first, int last, const std::string& body) {
        std::string out;
        for (int n = first; n <= last; ++n) {
            out += "\r\n" + prefix + "Status Response #" + std::to_string(n) + ":\r\n" + body;
        }
        return out;
    };
    const std::string claim_body =
        "  Category:  P3 - Pending/Requested Information\r\n"
        "  Status:   317 - Requested additional information was received and the\r\n"
        "                  claim is under review by the medical review department.\r\n";
    const std::string line_body =
        "    Category:  F2 - Finalized/Denial-The claim/line has been denied.\r\n"
        "    Status:    88 - Entity not eligible for benefits for submitted dates\r\n"
        "                    of service.\r\n"
        "    Entity:    QC - Patient\r\n";
    const std::string first_claim = "Status Response #1:\r\n" + claim_body;
    const std::size_t claim_end = expected.find(first_claim) + first_claim.size();
    expected.insert(claim_end, triplets("", 2, 30, claim_body));
    const std::string first_line = "  Status Response #1:\r\n" + line_body;
    const std::size_t line_end = expected.find(first_line) + first_line.size();
    ASSERT_NE(expected.find(first_line), std::string::npos);
    expected.insert(line_end, triplets("  ", 2, 12, line_body));

    EXPECT_EQ(Run("in.277 report.txt"), 0);
    EXPECT_EQ(read_file(work / "report.txt"), expected);
}

// /DIR_ALL lists regular files only: a FIFO in the directory has no line
// (and is not waited for), like any other entry that is not a 277 file.
TEST_F(StsreptProgram, ListingADirectoryPassesOverAFifo) {
    fs::create_directories(work / "in");
    write_file(work / "in" / "in.277", Sample());
    ASSERT_EQ(::mkfifo((work / "in" / "pipe.277").c_str(), 0600), 0);
    fs::create_symlink("in.277", work / "in" / "link.277");
    EXPECT_EQ(Run("in list.txt /DIR_ALL", 20), 0);
    std::string expected;
    for (const auto& entry : fs::directory_iterator(work / "in")) {
        const std::string name = entry.path().filename().string();
        if (name == "in.277") expected += kSampleListing;
        if (name == "link.277") expected += kSampleListing.substr(0, kSampleListing.rfind('|') + 1) + "LINK.277\r\n";
    }
    EXPECT_EQ(read_file(work / "list.txt"), expected);
    EXPECT_TRUE(fs::is_fifo(work / "in" / "pipe.277"));
}

// A file that cannot be read: /DIR_ONE says so as the report does.
TEST_F(StsreptProgram, AnUnreadableFileIsReportedAlikeInEveryMode) {
    // A socket exists but cannot be opened for reading, whoever runs the test.
    const fs::path socket_path = work / "feed.277";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path_text = socket_path.string();
    if (path_text.size() >= sizeof(address.sun_path)) {
        ::close(fd);
        GTEST_SKIP() << "temporary path too long for a socket";
    }
    path_text.copy(address.sun_path, path_text.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    for (const std::string arguments : {"feed.277 out.txt", "feed.277 out.txt /DIR_ONE"}) {
        EXPECT_EQ(Run(arguments), 8) << arguments;
        EXPECT_EQ(read_file(work / "out.txt"), "Unable to read ANSI-277 file 'feed.277'\r\n") << arguments;
    }
    ::close(fd);
}

// Control characters in a file name are written as "?": one line per file.
TEST_F(StsreptProgram, AFileNameWithControlCharactersStaysOnOneLine) {
    fs::create_directories(work / "in");
    write_file(work / "in" / "a\nb\tc\x7f.277", Sample());
    EXPECT_EQ(Run("in list.txt /DIR_ALL"), 0);
    EXPECT_EQ(read_file(work / "list.txt"), kSampleListing.substr(0, kSampleListing.rfind('|') + 1) + "A?B?C?.277\r\n");
}

// Two runs on one output: the second ends at once with its message on
// standard error, and the first run's report is kept. (The first run waits
// on its input, a FIFO, until the second has ended.)
TEST_F(StsreptProgram, ASecondRunOnTheSameOutputEndsAtOnce) {
    write_file(work / "in.277", Sample());
    ASSERT_EQ(::mkfifo((work / "slow.277").c_str(), 0600), 0);
    const std::string second = Command("in.277 ./report.txt /ERR_ONLY", 20) + " 2>second.txt; echo $? >second.rc";
    write_file(work / "race.sh", "{ " + Command("slow.277 report.txt", 20) + " 2>first.txt; echo $? >first.rc; } &\n" +
                                     // Opening the FIFO for writing waits until the first run has opened its input.
                                     "exec 3>slow.277\n" + second + "\ncat in.277 >&3\nexec 3>&-\nwait\n");
    EXPECT_EQ(testsupport::run_in(work, "timeout 40 bash race.sh"), 0);
    EXPECT_EQ(read_file(work / "second.rc"), "8\n");
    EXPECT_EQ(read_file(work / "second.txt"), "Stsrept Message\nOutput file './report.txt' is in use by another run\n");
    EXPECT_EQ(read_file(work / "first.rc"), "0\n");
    EXPECT_EQ(read_file(work / "first.txt"), "");
    EXPECT_EQ(read_file(work / "report.txt"), read_file(kData / kSampleReport));
    EXPECT_FALSE(fs::exists(work / "report.txt.lock"));

    // One after the other, both run.
    EXPECT_EQ(Run("in.277 report.txt"), 0);
    EXPECT_EQ(Run("in.277 report.txt"), 0);
    EXPECT_EQ(read_file(work / "report.txt"), read_file(kData / kSampleReport));
}

}  // namespace
#endif
