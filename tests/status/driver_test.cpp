// SPDX-License-Identifier: Apache-2.0
// The stsrept driver: command line, exit codes, the exit-time message, old
// outputs, the data directory setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "platform/dbf_table.h"
#include "platform/user_settings.h"
#include "status/driver.h"
#include "status/run_context.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::write_file;

// Printed after the title line when fewer than two arguments are given; the comparison adds the
// line ends itself.
const char* kUsage = "Usage: STSREPT.EXE SOURCE_277_FILE REPORT_OUTPUT_FILE";

// A status response code table with one code.
void WriteStatusTable(const fs::path& file) {
    std::string error;
    // The row's values follow the order of the fields: type, code, description. ASSERT_TRUE needs
    // a function returning void, and it leaves this helper only; the calling SetUp goes on.
    ASSERT_TRUE(platform::DbfTable::Create(file, {{"SRC_TYPE", 'C', 1, 0}, {"SRC_CODE", 'C', 8, 0}, {"SRC_DESC", 'C', 254, 0}},
                                           {{"C", "A1", "Acknowledgement/Receipt"}}, &error))
        << error;
}

// Gives every test a working folder with a code table, an input and leftovers of an earlier run.
// Run starts the real program through a shell and shows exit codes and standard error; RunHere
// calls the driver directly, with the folder, settings file and message stream handed in. Both
// lead to the same settings path.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(work);
        WriteStatusTable(work / "RESPCODE.DBF");
        // Not a complete interchange. It serves tests in which the input has to exist but the run
        // ends without a report from it.
        write_file(work / "in.277", "ISA*00*...");
        // Outputs of an earlier run.
        write_file(work / "out.txt", "old report");
        // With old content in place a test can tell three outcomes apart: left alone, deleted, or
        // replaced.
        write_file(work / "ANSI277.ERR", "old errors");
    }

    // Runs the program in the working folder; standard error goes to stderr.txt.
    int Run(const std::string& arguments) {
        // STSREPT_BINARY is joined to its neighbours as a string literal, so it must be defined
        // for this to compile. The error stream is stored outside the working folder, and a new
        // Run overwrites it.
        return testsupport::run_in(work, "XDG_CONFIG_HOME='" + (dir / "config").string() + "' '" STSREPT_BINARY "' " +
                                             arguments + " 2>'" + (dir / "stderr.txt").string() + "'");
    }
    std::string Stderr() const { return read_file(dir / "stderr.txt"); }

    // Runs the driver in-process.
    int RunHere(const std::vector<std::string>& arguments) {
        status::DriverEnvironment environment;
        environment.WorkingDirectory = work;
        environment.SettingsFile = settings;
        // Stands in for the message box. The stream is never cleared, so texts of several calls in
        // one test would add up.
        environment.MessageOutput = &messages;
        return status::RunStsrept(arguments, environment);
    }

    testsupport::TempDir dir;
    fs::path work = dir / "work";
    // The same place the program finds through XDG_CONFIG_HOME in Run.
    fs::path settings = dir / "config" / "Corvane" / "Brellix.conf";
    std::ostringstream messages;
};

TEST_F(DriverTest, FewerThanTwoArgumentsShowTheUsageAndTouchNothing) {
    // No argument at all, then one: both are below the minimum of two.
    for (const std::string arguments : {"", "in.277"}) {
        EXPECT_EQ(Run(arguments), 4) << arguments;
        EXPECT_EQ(Stderr(), std::string("Stsrept Message\n") + kUsage + "\n");
        EXPECT_EQ(read_file(work / "out.txt"), "old report");
        EXPECT_EQ(read_file(work / "ANSI277.ERR"), "old errors");
    }
    // Not even the settings file is created.
    EXPECT_FALSE(fs::exists(dir / "config"));
}

TEST_F(DriverTest, AMissingInputLeavesOnlyTheMessageInTheOutput) {
    // The old report is replaced by the message, while the old error report is removed without a
    // successor.
    EXPECT_EQ(Run("missing.277 out.txt"), 8);
    EXPECT_EQ(read_file(work / "out.txt"), "Unable to locate ANSI-277 file 'missing.277'\r\n");
    EXPECT_FALSE(fs::exists(work / "ANSI277.ERR"));
    EXPECT_EQ(Stderr(), "");

    // The quotes keep the blanks inside the argument; the message shows the trimmed name.
    EXPECT_EQ(Run("' missing.277 ' out.txt /DIR_ONE"), 8);
    EXPECT_EQ(read_file(work / "out.txt"), "Unable to locate ANSI-277 file 'missing.277'\r\n");

    EXPECT_EQ(Run("nowhere out.txt /DIR_ALL"), 8);
    EXPECT_EQ(read_file(work / "out.txt"), "Unable to locate ANSI-277 directory 'nowhere'\r\n");

    // A directory is not an input file.
    fs::create_directory(work / "folder");
    EXPECT_EQ(Run("folder out.txt"), 8);
    EXPECT_EQ(read_file(work / "out.txt"), "Unable to locate ANSI-277 file 'folder'\r\n");
}

TEST_F(DriverTest, AnUnknownSwitchProducesNothing) {
    // Switches are compared exactly: lower case is unknown.
    EXPECT_EQ(Run("in.277 out.txt /err_only"), 0);
    // The old output is deleted even though this run writes nothing in its place.
    EXPECT_FALSE(fs::exists(work / "out.txt"));
    EXPECT_FALSE(fs::exists(work / "ANSI277.ERR"));
    EXPECT_EQ(Stderr(), "");
}

TEST_F(DriverTest, FourArgumentsProduceNothingButStillCheckTheInput) {
    // /IMPORT with three arguments would start an import; the fourth argument turns that off. The
    // check of the input comes first, which is why the missing file below still gives 8.
    EXPECT_EQ(Run("in.277 out.txt /IMPORT extra"), 0);
    EXPECT_FALSE(fs::exists(work / "out.txt"));
    EXPECT_FALSE(fs::exists(work / "ANSI277.ERR"));

    EXPECT_EQ(Run("missing.277 out.txt /IMPORT extra"), 8);
    EXPECT_EQ(read_file(work / "out.txt"), "Unable to locate ANSI-277 file 'missing.277'\r\n");
}

TEST_F(DriverTest, AMissingStatusCodeTableStopsTheRun) {
    fs::remove(work / "RESPCODE.DBF");
    EXPECT_EQ(Run("in.277 out.txt"), 2);
    EXPECT_EQ(read_file(work / "out.txt"), "Unable to open status response code table.\r\n");
    // The per-user settings file was created on the way.
    EXPECT_TRUE(fs::is_regular_file(settings));
}

TEST_F(DriverTest, TheCodeTablesComeFromTheDataDirectorySetting) {
    fs::create_directories(dir / "data");
    // The table is moved, not copied, so the working folder can no longer supply it and the
    // setting has to be used.
    fs::rename(work / "RESPCODE.DBF", dir / "data" / "RESPCODE.DBF");
    fs::create_directories(settings.parent_path());
    write_file(settings, "[General]\nDataDirectory = " + (dir / "data").string() + "\n");
    // The unknown switch ends the run right after the tables are opened: 0 means the table was
    // found, 2 that it was not.
    EXPECT_EQ(RunHere({"in.277", "out.txt", "/unknown"}), 0) << read_file(work / "out.txt");
    // A data directory that does not exist: the working directory is used.
    write_file(settings, "[General]\nDataDirectory=" + (dir / "gone").string() + "\n");
    EXPECT_EQ(RunHere({"in.277", "out.txt", "/unknown"}), 2);
}

TEST_F(DriverTest, AnInputThatCannotBeReadIsReported) {
    // A socket exists but cannot be opened for reading, whoever runs the test.
    const fs::path socket_path = work / "feed.277";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path_text = socket_path.string();
    // A terminating zero must fit as well, hence >= and not >. copy adds none; it comes from the
    // zeroed address.
    if (path_text.size() >= sizeof(address.sun_path)) GTEST_SKIP() << "temporary path too long for a socket";
    path_text.copy(address.sun_path, path_text.size());
    // Binding creates the socket file, so from here on the path exists for the driver.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    // Report, import and error-only modes must all fail in the same way.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"feed.277", "out.txt"}, std::vector<std::string>{"feed.277", "out.txt", "/IMPORT"},
          std::vector<std::string>{"feed.277", "out.txt", "/ERR_ONLY"}}) {
        EXPECT_EQ(RunHere(arguments), 8);
        EXPECT_EQ(read_file(work / "out.txt"), "Unable to read ANSI-277 file 'feed.277'\r\n");
    }
    ::close(fd);
}

TEST_F(DriverTest, AMessageThatCannotBeWrittenToTheOutputGoesToTheMessageBox) {
    // The output folder does not exist, so the message falls back to the stream, under the title
    // line and with a plain line feed.
    EXPECT_EQ(RunHere({"missing.277", "no-such-folder/out.txt"}), 8);
    EXPECT_EQ(messages.str(), "Stsrept Message\nUnable to locate ANSI-277 file 'missing.277'\n");
}

TEST_F(DriverTest, ArgumentsAreTrimmed) {
    EXPECT_EQ(RunHere({"  missing.277\t", " out.txt "}), 8);
    EXPECT_EQ(read_file(work / "out.txt"), "Unable to locate ANSI-277 file 'missing.277'\r\n");
    EXPECT_EQ(RunHere({" in.277 ", " out.txt ", " /unknown "}), 0);
    EXPECT_FALSE(fs::exists(work / "out.txt"));
}

// The data directory setting.
class DataDirectoryTest : public ::testing::Test {
protected:
    // Builds the settings object anew on each call, so a test can rewrite the file and read again.
    std::string Read() { return status::ReadDataDirectory(run, platform::UserSettings(settings)); }

    testsupport::TempDir dir;
    status::StatusRun run{dir.path()};
    fs::path settings = dir / "config" / "Corvane" / "Brellix.conf";
};

TEST_F(DataDirectoryTest, AMissingSettingsFileIsCreatedAndGivesNothing) {
    EXPECT_EQ(Read(), "");
    // The parent folders did not exist either, so they are created along with the file.
    EXPECT_TRUE(fs::is_regular_file(settings));
}

TEST_F(DataDirectoryTest, TheValueGetsATrailingSlashAndMustNameADirectory) {
    fs::create_directories(dir / "tables");
    fs::create_directories(settings.parent_path());
    // Section and key match in any letter case, the comment line is skipped, blanks round the
    // value are dropped, and the same key under [Other] is ignored.
    write_file(settings, "; the billing product\n[Other]\nDataDirectory=/elsewhere\n[general]\ndatadirectory = " +
                             (dir / "tables").string() + "  \n");
    EXPECT_EQ(Read(), (dir / "tables").string() + "/");

    // A slash that is already there is not doubled.
    write_file(settings, "[General]\nDataDirectory=" + (dir / "tables").string() + "/\n");
    EXPECT_EQ(Read(), (dir / "tables").string() + "/");

    // Relative to the working directory.
    write_file(settings, "[General]\nDataDirectory=tables\n");
    EXPECT_EQ(Read(), (dir / "tables").string() + "/");

    // In order: a folder that does not exist, an empty value, no key, the key in another section,
    // and the key before any section.
    for (const std::string& text : std::vector<std::string>{"[General]\nDataDirectory=" + (dir / "missing").string() + "\n",
                                   "[General]\nDataDirectory=\n", "[General]\n", "[Other]\nDataDirectory=/tmp\n",
                                   "DataDirectory=/tmp\n"}) {
        write_file(settings, text);
        EXPECT_EQ(Read(), "") << text;
    }
}

TEST_F(DataDirectoryTest, NoSettingsFileNameGivesNothing) {
    EXPECT_EQ(status::ReadDataDirectory(run, platform::UserSettings({})), "");
}

TEST(UserSettingsFile, FollowsXdgConfigHome) {
    const char* old_xdg = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because the pointer from getenv may become invalid with the next setenv.
    const std::string saved = old_xdg != nullptr ? old_xdg : "";
    ::setenv("XDG_CONFIG_HOME", "/xdg/home", 1);
    EXPECT_EQ(platform::DefaultSettingsFile(), fs::path("/xdg/home/Corvane/Brellix.conf"));
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        // A relative XDG_CONFIG_HOME is ignored and the default below HOME applies.
        EXPECT_EQ(platform::DefaultSettingsFile(), fs::path(home) / ".config" / "Corvane" / "Brellix.conf");
    }
    // Tells a variable that was unset from one that was empty, so later tests find the environment
    // as it was. The checks above are EXPECTs, so this part is reached even when they fail.
    if (old_xdg != nullptr) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
