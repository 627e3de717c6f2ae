// SPDX-License-Identifier: Apache-2.0
// ackrept as a user meets it, the real program run in a folder of its own:
// whole reports, import files and listings of the fixtures compared with
// expected files; a 999 followed back to the 837 that clmprof writes for the
// bundled professional example; acknowledgements that answer another file;
// cut, damaged and foreign input; the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::write_file;

const fs::path kData = TEST_DATA_DIR;
const fs::path kSource = SOURCE_DIR;

// The text with `from` replaced once by `to` (which must be there).
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class AckreptProgram : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(work); }

    // Runs ackrept in the working folder; its standard error goes to stderr.txt.
    int Run(const std::string& arguments) {
        return testsupport::run_in(work, "env LC_ALL=C timeout 60 '" ACKREPT_BINARY "' " + arguments + " 2>'" +
                                             (dir / "stderr.txt").string() + "'");
    }
    std::string Stderr() const { return read_file(dir / "stderr.txt"); }
    std::string Output(const std::string& name = "out.txt") const { return read_file(work / name); }
    void Place(const std::string& fixture, const std::string& as) { fs::copy_file(kData / fixture, work / as); }

    // ANSI837.DAT of the bundled professional example, converted by clmprof.
    void ConvertProfessionalExample() {
        fs::copy_file(kSource / "examples/professional/TRANS.DAT", work / "TRANS.DAT");
        fs::copy_file(kSource / "data/emcsp301.dat", work / "emcsp301.dat");
        ASSERT_EQ(testsupport::run_in(work, "timeout 60 '" CLMPROF_BINARY "'"), 0);
    }
    // The same for the institutional example and clminst.
    void ConvertInstitutionalExample() {
        fs::copy_file(kSource / "examples/institutional/TRANS.DAT", work / "TRANS.DAT");
        fs::copy_file(kSource / "data/emcspc60.dat", work / "emcspc60.dat");
        ASSERT_EQ(testsupport::run_in(work, "timeout 60 '" CLMINST_BINARY "'"), 0);
    }

    testsupport::TempDir dir;
    fs::path work = dir / "work";
};

// Every output mode of the fixtures, against the expected files.
TEST_F(AckreptProgram, ReportsAndImportFilesAreTheExpectedOnes) {
    struct Case {
        std::string input, switches, expected;
    };
    for (const Case& c : std::vector<Case>{
             {"999-partial.999", "", "999-partial.txt"},
             {"999-partial.999", "/ERR_ONLY", "999-partial-errors.txt"},
             {"999-partial.999", "/IMPORT", "999-partial.imp"},
             {"997-several.997", "", "997-several.txt"},
             {"997-several.997", "/IMPORT", "997-several.imp"},
             {"ta1-alone.ta1", "", "ta1-alone.txt"},
         }) {
        fs::remove(work / "in.x12");
        Place(c.input, "in.x12");
        EXPECT_EQ(Run("in.x12 out.txt " + c.switches), 0) << c.input << " " << c.switches << ": " << Output();
        EXPECT_EQ(Output(), read_file(kData / c.expected)) << c.input << " " << c.switches;
        EXPECT_EQ(Stderr(), "") << c.input;
    }
}

// A UTF-8 byte-order mark, CR LF and indentation between the segments: read
// like the plain file.
TEST_F(AckreptProgram, AByteOrderMarkAndIndentedSegmentsAreRead) {
    std::string indented = "\xEF\xBB\xBF  ";
    for (char c : read_file(kData / "999-partial.999")) indented += c == '\n' ? std::string("\r\n\t  ") : std::string(1, c);
    write_file(work / "in.999", indented);
    EXPECT_EQ(Run("in.999 out.txt"), 0) << Output();
    EXPECT_EQ(Output(), read_file(kData / "999-partial.txt"));
}

// The 999 of a clearinghouse that rejects the set of the professional
// example's ANSI837.DAT: every error names the sent claim, its patient, the
// segment as sent and the value of the element at fault.
TEST_F(AckreptProgram, ErrorsAreFollowedBackToTheSentClaims) {
    ConvertProfessionalExample();
    Place("sent-professional.999", "ack.999");
    EXPECT_EQ(Run("ack.999 out.txt /SENT:ANSI837.DAT"), 0) << Output();
    EXPECT_EQ(Output(), read_file(kData / "sent-professional.txt"));
    EXPECT_EQ(Run("ack.999 out.txt /SENT:ANSI837.DAT /IMPORT"), 0) << Output();
    EXPECT_EQ(Output(), read_file(kData / "sent-professional.imp"));

    // The bundled example acknowledgement.
    fs::copy_file(kSource / "examples/ack/professional-rejected.999", work / "example.999");
    EXPECT_EQ(Run("example.999 out.txt /ERR_ONLY /SENT:ANSI837.DAT"), 0) << Output();
    EXPECT_EQ(Output(), read_file(kData / "example-professional-rejected.txt"));
}

// The institutional example: errors in the other subscribers' loops 2330A
// name the claim's patient (2010CA of a dependent, 2010BA of a subscriber),
// not the other subscriber.
TEST_F(AckreptProgram, InstitutionalErrorsNameThePatientNotTheOtherSubscriber) {
    ConvertInstitutionalExample();
    Place("sent-institutional.999", "ack.999");
    EXPECT_EQ(Run("ack.999 out.txt /SENT:ANSI837.DAT"), 0) << Output();
    EXPECT_EQ(Output(), read_file(kData / "sent-institutional.txt"));
}

// An acknowledgement of another file must not be reported against this one.
TEST_F(AckreptProgram, AnAcknowledgementOfAnotherFileIsRefused) {
    ConvertProfessionalExample();
    const std::string ack = read_file(kData / "sent-professional.999");
    const std::string prefix = "Acknowledgement does not answer sent file 'ANSI837.DAT' (";
    struct Case {
        std::string from, to, message;
    };
    for (const Case& c : std::vector<Case>{
             {"TA1*000000101", "TA1*000000102", "interchange control number 000000102 is not in it)"},
             {"AK1*HC*12001", "AK1*HC*12002", "group control number 12002 is not in it)"},
             {"AK2*837*000012001", "AK2*837*000012002",
              "transaction set 837 000012002 of group 12001 is not in it)"},
             {"IK3*N4*17*", "IK3*N4*18*",
              "segment 18 of transaction set 000012001 is DMG, the acknowledgement names N4)"},
             {"IK3*SV1*65*", "IK3*SV1*98*",
              "transaction set 000012001 has no segment at position 98, it has 97)"},
             {"CTX*CLM01:RB26-000418", "CTX*CLM01:RB26-000421",
              "segment 17 of transaction set 000012001 is not part of claim RB26-000421)"},
         }) {
        write_file(work / "ack.999", Replaced(ack, c.from, c.to));
        EXPECT_EQ(Run("ack.999 out.txt /SENT:ANSI837.DAT"), 36) << c.from;
        EXPECT_EQ(Output(), prefix + c.message + "\r\n") << c.from;
        EXPECT_EQ(Run("ack.999 out.txt /IMPORT /SENT:ANSI837.DAT"), 36) << c.from;
        EXPECT_EQ(Output(), prefix + c.message + "\r\n") << c.from;
    }

    // A sent file that is not there, or not an 837.
    write_file(work / "ack.999", ack);
    EXPECT_EQ(Run("ack.999 out.txt /SENT:missing.dat"), 8);
    EXPECT_EQ(Output(), "Unable to locate sent file 'missing.dat'\r\n");
    Place("999-partial.999", "other.999");
    EXPECT_EQ(Run("ack.999 out.txt /SENT:other.999"), 32);
    EXPECT_EQ(Output(), "Sent file 'other.999' is not a valid ANSI-837 file (transaction set 999)\r\n");
    const std::string sent = read_file(work / "ANSI837.DAT");
    const std::size_t claim = sent.find("CLM*RB26-000421");
    write_file(work / "cut.dat", sent.substr(0, claim + 5));
    EXPECT_EQ(Run("ack.999 out.txt /SENT:cut.dat"), 32);
    EXPECT_EQ(Output(), "Sent file 'cut.dat' is not a valid ANSI-837 file (the last segment has no terminator)\r\n");
    write_file(work / "cut.dat", sent.substr(0, claim));
    EXPECT_EQ(Run("ack.999 out.txt /SENT:cut.dat"), 32);
    EXPECT_EQ(Output(), "Sent file 'cut.dat' is not a valid ANSI-837 file (interchange 000000101 without IEA segment)\r\n");
}

// A file cut short at any segment is never a success, in any mode.
TEST_F(AckreptProgram, AFileCutShortIsNotASuccess) {
    const std::string whole = read_file(kData / "999-partial.999");
    const std::size_t iea = whole.rfind("IEA*");
    for (std::size_t end = whole.find("~\n"); end < iea; end = whole.find("~\n", end + 1)) {
        write_file(work / "in.999", whole.substr(0, end + 2));
        for (const std::string mode : {"", " /IMPORT", " /DIR_ONE"}) {
            EXPECT_EQ(Run("in.999 out.txt" + mode), 28) << "cut after " << whole.substr(0, end + 1) << mode;
            EXPECT_EQ(Output(), "Input file 'in.999' ended prematurely\r\n") << mode;
        }
    }
    // Inside a segment, and inside the ISA.
    for (std::size_t end : {std::size_t{50}, whole.size() - 5}) {
        write_file(work / "in.999", whole.substr(0, end));
        EXPECT_EQ(Run("in.999 out.txt"), 28) << end;
        EXPECT_EQ(Output(), "Input file 'in.999' ended prematurely\r\n") << end;
    }
}

// Damaged and foreign files: a clear message and exit code 12.
TEST_F(AckreptProgram, DamagedOrForeignInputIsRejected) {
    const std::string ack = read_file(kData / "999-partial.999");
    const std::string prefix = "Input file 'in.x12' is not a valid acknowledgement file (";
    struct Case {
        std::string text, message;
    };
    for (const Case& c : std::vector<Case>{
             {"", "missing ISA segment)"},
             {"Hello, this is no X12 file.\n", "missing ISA segment)"},
             {read_file(kSource / "examples/status/claim-status.277"),
              "no TA1, 999 or 997 acknowledgement in it)"},
             {Replaced(ack, "IK3*DTP*14*", "IK3*DTP*1A*"), "invalid IK302 segment position '1A')"},
             {Replaced(ack, "IK4*3**8*", "IK4*x**8*"), "invalid IK401 element position 'x')"},
             {Replaced(ack, "IK5*E*5~", "IK5*Q*5~"), "invalid IK501 status 'Q')"},
             {Replaced(ack, "AK9*P*", "AK9*Z*"), "invalid AK901 status 'Z')"},
             {Replaced(ack, "IK5*A~\n", ""), "AK2 segment where IK5 was expected in transaction set 0001)"},
             {Replaced(ack, "AK9*P*3*3*2~\n", ""), "SE segment where AK9 was expected in transaction set 0001)"},
             {Replaced(ack, "AK1*HC*12001*005010X222A1~\n", ""), "missing AK1 segment in transaction set 0001)"},
             {Replaced(ack, "IK3*DTP", "AK3*DTP"), "AK3 segment where IK5 was expected in transaction set 0001)"},
             {Replaced(ack, "SE*19*", "SE*18*"), "SE01 '18' does not match 19 segments in transaction set 0001)"},
             {Replaced(ack, "SE*19*0001", "SE*19*0002"), "SE control number '0002' does not match ST02 '0001')"},
             {Replaced(ack, "GE*1*905", "GE*2*905"), "GE01 '2' does not match 1 transaction sets)"},
             {Replaced(ack, "IEA*1*000000905", "IEA*1*000000906"),
              "IEA control number '000000906' does not match ISA13 '000000905')"},
             {Replaced(ack, "20261217*081530", "20261131*081530"), "invalid GS segment date/time)"},
             {Replaced(ack, "*0*P*:~", "*0*P***"), "invalid ISA segment delimiters)"},
             {Replaced(read_file(kData / "ta1-alone.ta1"), "*R*024", "*N*024"), "invalid TA104 status 'N')"},
         }) {
        write_file(work / "in.x12", c.text);
        EXPECT_EQ(Run("in.x12 out.txt"), 12) << c.message;
        EXPECT_EQ(Output(), prefix + c.message + "\r\n");
    }
}

// One line per file; a directory with a file that is no acknowledgement.
TEST_F(AckreptProgram, ListingsHaveOneLinePerAcknowledgementFile) {
    const std::string partial = "20261217|0815|CLEARHOUSE|BILLINGOFFICE|000000905|0|3|1|1|1|PARTIAL.999\r\n";
    fs::create_directories(work / "in");
    fs::copy_file(kData / "999-partial.999", work / "in" / "partial.999");
    fs::copy_file(kData / "997-several.997", work / "in" / "several.997");
    fs::copy_file(kData / "ta1-alone.ta1", work / "in" / "ta1.ta1");
    fs::copy_file(kSource / "examples/status/claim-status.277", work / "in" / "status.277");
    fs::create_directories(work / "in" / "sub");
    EXPECT_EQ(Run("in/partial.999 out.txt /DIR_ONE"), 0);
    EXPECT_EQ(Output(), partial);

    EXPECT_EQ(Run("in out.txt /DIR_ALL"), 0);
    std::vector<std::string> lines;
    std::istringstream listing(Output());
    for (std::string line; std::getline(listing, line);) lines.push_back(line + "\n");
    std::sort(lines.begin(), lines.end());
    // In the order of the directory enumeration: compared sorted.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "20261217|0810|CLEARHOUSE|BILLINGOFFICE|000000904|1|0|0|0|0|TA1.TA1\r\n",
                         partial,
                         "20261217|0816|CLEARHOUSE|BILLINGOFFICE|000000906|1|3|2|0|1|SEVERAL.997\r\n",
                     }));

    EXPECT_EQ(Run("in/status.277 out.txt /DIR_ONE"), 12);
    EXPECT_EQ(Output(),
              "Input file 'in/status.277' is not a valid acknowledgement file (no TA1, 999 or 997 acknowledgement in "
              "it)\r\n");
}

// The command line: usage on standard error without an output; a bad switch
// as the output's message; an output that is the input or the sent file is
// refused and both stay as they were.
TEST_F(AckreptProgram, TheCommandLineIsChecked) {
    const std::string usage =
        "Usage: ACKREPT SOURCE_ACK_FILE REPORT_OUTPUT_FILE [/ERR_ONLY | /IMPORT | /DIR_ONE | /DIR_ALL] "
        "[/SENT:ANSI837.DAT]";
    EXPECT_EQ(Run(""), 4);
    EXPECT_EQ(Stderr(), "Ackrept Message\n" + usage + "\n");
    EXPECT_EQ(Run("in.999"), 4);
    EXPECT_EQ(Stderr(), "Ackrept Message\n" + usage + "\n");

    Place("999-partial.999", "in.999");
    struct Case {
        std::string arguments;
        int code;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {"in.999 out.txt /err_only", 4, "Unknown switch '/err_only'. " + usage},
             {"in.999 out.txt /IMPORT /ERR_ONLY", 4,
              "Only one of /ERR_ONLY, /IMPORT, /DIR_ONE and /DIR_ALL may be given. " + usage},
             {"in.999 out.txt /DIR_ONE /SENT:in.999", 4, "Switch /SENT: is not used with /DIR_ONE or /DIR_ALL"},
             {"in.999 out.txt /SENT:", 4, "Switch /SENT: names no file"},
             {"missing.999 out.txt", 8, "Unable to locate acknowledgement file 'missing.999'"},
             {"missing out.txt /DIR_ALL", 8, "Unable to locate acknowledgement directory 'missing'"},
         }) {
        EXPECT_EQ(Run(c.arguments), c.code) << c.arguments;
        EXPECT_EQ(Output(), c.message + "\r\n") << c.arguments;
        EXPECT_EQ(Stderr(), "") << c.arguments;
    }

    write_file(work / "sent.dat", "sent");
    for (const Case& c : std::vector<Case>{
             {"in.999 in.999", 8, "Output file 'in.999' is the input file 'in.999'"},
             {"in.999 ./sent.dat /SENT:sent.dat", 8, "Output file './sent.dat' is the sent file 'sent.dat'"},
         }) {
        EXPECT_EQ(Run(c.arguments), c.code) << c.arguments;
        EXPECT_EQ(Stderr(), "Ackrept Message\n" + c.message + "\n") << c.arguments;
        EXPECT_EQ(read_file(work / "in.999"), read_file(kData / "999-partial.999"));
        EXPECT_EQ(read_file(work / "sent.dat"), "sent");
    }
}

// A full disk: the message goes to standard error.
TEST_F(AckreptProgram, AnOutputThatCannotBeWrittenEndsWithExitCode8) {
    fs::create_symlink("/dev/full", work / "full");
    Place("999-partial.999", "in.999");
    for (const std::string arguments : {"in.999 full", "in.999 full /IMPORT", "in.999 full /DIR_ONE"}) {
        EXPECT_EQ(Run(arguments), 8) << arguments;
        EXPECT_EQ(Stderr(), "Ackrept Message\nUnable to write output file 'full'\n") << arguments;
    }
}

}  // namespace
