// SPDX-License-Identifier: Apache-2.0
// clmprof run from an install tree that lies anywhere: it takes its record
// specification from the tree's share/emc-claims, also after the tree was
// moved and when started through a link; the working directory still wins.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

// A version no installed data directory has: only the tree under test can
// supply emcsp9Z9.dat.
constexpr const char* kVersion = "9Z9";

// A header record with the EMC version at offset 245; no claims follow, so a
// run that finds its specification writes an empty ANSI837.DAT.
// A file header and the file trailer, no claims.
std::string header_and_trailer() {
    std::string line = "AA0" + std::string(317, ' ');
    line.replace(243, 5, std::string("00") + kVersion);
    return line + "\r\nZA0\r\n";
}

// root/bin/clmprof and root/share/emc-claims/emcsp9Z9.dat.
void make_tree(const fs::path& root) {
    fs::create_directories(root / "bin");
    fs::create_directories(root / "share" / "emc-claims");
    fs::copy_file(CLMPROF_PATH, root / "bin" / "clmprof");
    fs::copy_file(fs::path(SOURCE_DATA_DIR) / "emcsp301.dat",
                  root / "share" / "emc-claims" / (std::string("emcsp") + kVersion + ".dat"));
}

struct ProgramRun {
    int exit_code;
    std::string error;
};

ProgramRun run_program(const fs::path& program, const TempDir& work) {
    int code = testsupport::run_in(work.path(), "'" + program.string() + "' 2>stderr.txt");
    std::string error = read_file(work / "stderr.txt");
    fs::remove(work / "stderr.txt");
    return {code, error};
}

TEST(InstallTree, SpecificationComesFromTheTreeOfTheProgram) {
    TempDir place, work;
    write_file(work / "TRANS.DAT", header_and_trailer());
    make_tree(place / "first");

    ProgramRun r = run_program(place / "first" / "bin" / "clmprof", work);
    EXPECT_EQ(r.exit_code, 0) << r.error;
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(read_file(work / "ANSI837.DAT"), "");

    // The whole tree moved elsewhere keeps working.
    fs::rename(place / "first", place / "moved");
    r = run_program(place / "moved" / "bin" / "clmprof", work);
    EXPECT_EQ(r.exit_code, 0) << r.error;

    // Started through a link in another bin/: the tree of the real program.
    fs::create_directories(place / "links" / "bin");
    fs::create_symlink(place / "moved" / "bin" / "clmprof", place / "links" / "bin" / "clmprof");
    r = run_program(place / "links" / "bin" / "clmprof", work);
    EXPECT_EQ(r.exit_code, 0) << r.error;

    // Without the file in the tree the version is not supported.
    fs::remove_all(place / "moved" / "share");
    r = run_program(place / "moved" / "bin" / "clmprof", work);
    EXPECT_EQ(r.exit_code, 10);
    EXPECT_EQ(r.error, "\n\nUnable to open EMC Record Specification\n  EMC Version 9Z9 Not Supported");
}

TEST(InstallTree, WorkingDirectoryComesBeforeTheTree) {
    TempDir place, work;
    make_tree(place.path());
    // The working directory's specification names an unknown record type:
    // exit code 12 shows that it was the one loaded.
    write_file(work / "TRANS.DAT", header_and_trailer());
    write_file(work / (std::string("emcsp") + kVersion + ".dat"), "QQ002000005X  \r\n");
    ProgramRun r = run_program(place / "bin" / "clmprof", work);
    EXPECT_EQ(r.exit_code, 12) << r.error;
}

}  // namespace
