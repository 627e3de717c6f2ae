// SPDX-License-Identifier: Apache-2.0
#include "emc/emc_spec.h"

#include <gtest/gtest.h>

#include "emc/fatal_error.h"
#include "tests/emc/fatal_capture.h"
#include "tests/support/test_files.h"

namespace {

using namespace emc;
using emctest::fatal_of;

// Tests how an EmcSpec gets its field table and how the file behind it is found. The first group
// feeds short texts to load_text and reads the fields back, including the fatal error for an
// unknown record type. The second group builds small directory trees and checks which copy of a
// specification file is loaded, and what happens when there is none. The last tests cover copies
// that must not affect each other and the lookup between record identifiers and slots. Expected
// fatal exits are caught with fatal_of, which hands back the exit code and message.
TEST(EmcSpecLoad, ProfessionalLinesGiveStartLengthAndType) {
    for (const char* eol : {"\r\n", "\n"}) {
        EmcSpec spec(Dialect::Professional);
        // Columns are record (3), field (2), start (3), length (3) and type (1), then blanks.
        // "CA0020100059" therefore splits into CA0, 02, 010, 005 and 9: field 2 of CA0 starts at
        // 10, is 5 long and has type 9.
        std::string text = std::string("CA0020100059  ") + eol + "CA0031950072  " + eol + "DA004000001A  " + eol;
        spec.load_text(text);
        EXPECT_EQ(spec.field(rt::CA0, 2).start, 10);
        EXPECT_EQ(spec.field(rt::CA0, 2).length, 5);
        EXPECT_EQ(spec.field(rt::CA0, 2).type, 9);  // a digit type code is stored as its value
        EXPECT_EQ(spec.field(rt::CA0, 3).start, 195);
        EXPECT_EQ(spec.field(rt::CA0, 3).length, 7);
        EXPECT_EQ(spec.field(rt::CA0, 3).type, 2);
        EXPECT_EQ(spec.field(rt::DA0, 4).length, 1);
        EXPECT_EQ(spec.field(rt::DA0, 4).type, 'A');
        EXPECT_EQ(spec.last_field(rt::CA0), 3);
        // Undescribed fields and fields outside 1-98 read as empty.
        EXPECT_EQ(spec.field(rt::CA0, 5).length, 0);
        EXPECT_EQ(spec.field(rt::CA0, 99).length, 0);
        EXPECT_EQ(spec.field(rt::CA0, 0).length, 0);
    }
}

TEST(EmcSpecLoad, FieldZeroAndNinetyNineAndBlankLinesArePassedOver) {
    EmcSpec spec(Dialect::Professional);
    // The first two lines describe fields 00 and 99 and the third is empty. Only the last, field
    // 01 with length 003, may leave a trace, so last_field must be 1 and not 99.
    spec.load_text("CA000000001X  \r\nCA099000001X  \r\n\r\nCA001000003X  \r\n");
    EXPECT_EQ(spec.field(rt::CA0, 1).length, 3);
    EXPECT_EQ(spec.last_field(rt::CA0), 1);
}

TEST(EmcSpecLoad, InstitutionalLines) {
    EmcSpec spec(Dialect::Institutional);
    // Institutional lines have a two-digit record type and no trailing blanks: "4012250003X" is
    // type 40, field 12, start 250, length 3, type X. In the second line the final 1 is the type
    // code and 002 the length.
    spec.load_text("4012250003X\r\n99010000021\r\n");
    EXPECT_EQ(spec.field(it(40), 12).start, 250);
    EXPECT_EQ(spec.field(it(40), 12).length, 3);
    EXPECT_EQ(spec.field(it(40), 12).type, 'X');
    EXPECT_EQ(spec.field(it(99), 1).length, 2);
    EXPECT_EQ(spec.field(it(99), 1).type, 1);
}

TEST(EmcSpecLoad, UnknownRecordTypeEndsWithTwelve) {
    // The valid CA0 line comes first, so the error has to come from the second line. The message
    // quotes just the three identifier characters, QQ9.
    auto prof = fatal_of([] { EmcSpec(Dialect::Professional).load_text("CA001000003X  \r\nQQ9010000003X \r\n"); });
    EXPECT_EQ(prof.exit_code(), 12);
    EXPECT_EQ(prof.message(), "\n\n Unsupported EMC Record Type: QQ9\n Program Terminated");
    auto inst = fatal_of([] { EmcSpec(Dialect::Institutional).load_text("4601000003X\r\n"); });
    EXPECT_EQ(inst.exit_code(), 12);
    EXPECT_EQ(inst.message(), "\n\n Unsupported EMC Record Type: 46\n Program Terminated");
}

TEST(EmcSpecFiles, NamesCarryTheVersion) {
    EXPECT_EQ(spec_file_name(Dialect::Professional, "301"), "emcsp301.dat");
    // Only the leading characters of the version reach the name: three for professional ("30100"
    // gives 301), two for institutional ("601" gives 60).
    EXPECT_EQ(spec_file_name(Dialect::Professional, "30100"), "emcsp301.dat");
    EXPECT_EQ(spec_file_name(Dialect::Institutional, "60"), "emcspc60.dat");
    EXPECT_EQ(spec_file_name(Dialect::Institutional, "601"), "emcspc60.dat");
}

// A whole specification file of the dialect whose last line, `marker`,
// describes a field again (the copy a test expects to be loaded).
std::string whole_spec(Dialect dialect, const std::string& marker) {
    const char* name = dialect == Dialect::Professional ? "/emcsp301.dat" : "/emcspc60.dat";
    // The marker must come last, because a later line for the same field replaces the earlier one.
    // The length read back then tells which copy was loaded.
    return testsupport::read_file(std::string(SOURCE_DATA_DIR) + name) + marker;
}

TEST(EmcSpecFiles, WorkingDirectoryComesFirst) {
    testsupport::TempDir work, installed;
    // Same file name, different markers: length 5 means the working copy was loaded, 9 the
    // installed one.
    testsupport::write_file(work / "emcsp301.dat", whole_spec(Dialect::Professional, "CA002000005X  \r\n"));
    testsupport::write_file(installed / "emcsp301.dat", whole_spec(Dialect::Professional, "CA002000009X  \r\n"));
    testsupport::write_file(installed / "emcspc60.dat", whole_spec(Dialect::Institutional, "2002000009X\r\n"));
    std::vector<std::filesystem::path> dirs{work.path(), installed.path()};

    EXPECT_EQ(locate_spec_file("emcsp301.dat", dirs), work / "emcsp301.dat");
    EXPECT_EQ(load_spec_file(Dialect::Professional, "301", dirs).field(rt::CA0, 2).length, 5);
    // Not in the working directory: the installed copy.
    EXPECT_EQ(load_spec_file(Dialect::Institutional, "60", dirs).field(it(20), 2).length, 9);

    auto defaults = default_spec_dirs(work.path());
    ASSERT_EQ(defaults.size(), 3u);
    EXPECT_EQ(defaults[0], work.path());
    // The test fixes only the first directory; the other two are merely required to be set.
    EXPECT_FALSE(defaults[1].empty());
    EXPECT_FALSE(defaults[2].empty());
}

// After the working directory, the data directory of the install tree the
// program runs from, then the one compiled in.
TEST(EmcSpecFiles, InstallTreeOfTheProgramComesNext) {
    testsupport::TempDir work, tree;
    std::filesystem::create_directories(tree / "bin");
    std::filesystem::create_directories(tree / "share" / "emc-claims");
    testsupport::write_file(tree / "share" / "emc-claims" / "emcsp301.dat",
                            whole_spec(Dialect::Professional, "CA002000007X  \r\n"));

    // The program file itself is never created. Its path is enough: the parent of bin, plus
    // share/emc-claims, gives the second directory.
    auto dirs = data_search_dirs(work.path(), tree / "bin" / "clmprof");
    ASSERT_EQ(dirs.size(), 3u);
    EXPECT_EQ(dirs[0], work.path());
    EXPECT_EQ(dirs[1], tree / "share" / "emc-claims");
    EXPECT_EQ(dirs[2], std::filesystem::path(CLAIMS_DATA_DIR));
    EXPECT_EQ(load_spec_file(Dialect::Professional, "301", dirs).field(rt::CA0, 2).length, 7);

    // The directory list is reused unchanged. The new file in the working directory is still
    // found, since the search takes place on each load, and the length goes from 7 to 5.
    testsupport::write_file(work / "emcsp301.dat", whole_spec(Dialect::Professional, "CA002000005X  \r\n"));
    EXPECT_EQ(load_spec_file(Dialect::Professional, "301", dirs).field(rt::CA0, 2).length, 5);

    // A program whose location is unknown: the working directory and the compiled-in directory.
    EXPECT_EQ(data_search_dirs(work.path(), {}),
              (std::vector<std::filesystem::path>{work.path(), CLAIMS_DATA_DIR}));
}

TEST(EmcSpecFiles, MissingFileEndsWithTen) {
    testsupport::TempDir dir;
    std::vector<std::filesystem::path> dirs{dir.path()};
    auto prof = fatal_of([&] { load_spec_file(Dialect::Professional, "301", dirs); });
    EXPECT_EQ(prof.exit_code(), 10);
    // The professional message opens with two line breaks and the institutional one with none, so
    // the two texts can't be shared.
    EXPECT_EQ(prof.message(), "\n\nUnable to open EMC Record Specification\n  EMC Version 301 Not Supported");
    auto inst = fatal_of([&] { load_spec_file(Dialect::Institutional, "60", dirs); });
    EXPECT_EQ(inst.exit_code(), 10);
    EXPECT_EQ(inst.message(), "Unable to open EMC Record Specification\n  EMC Version 60 Not Supported");
}

TEST(EmcSpecFiles, VersionNeverNamesAPath) {
    testsupport::TempDir root;
    std::filesystem::create_directory(root / "sub");
    // "emcsp" + "a/b" would reach into a directory "emcspa".
    std::filesystem::create_directory(root / "emcspa");
    testsupport::write_file(root / "emcspa" / "b.dat", "CA002000005X  \r\n");
    std::vector<std::filesystem::path> dirs{root.path()};
    // The file emcspa/b.dat exists, so joining the version into a path would find it. The expected
    // result is the same exit 10 as for a missing file, with the version quoted as given.
    auto e = fatal_of([&] { load_spec_file(Dialect::Professional, "a/b", dirs); });
    EXPECT_EQ(e.exit_code(), 10);
    EXPECT_EQ(e.message(), "\n\nUnable to open EMC Record Specification\n  EMC Version a/b Not Supported");
}

}  // namespace

namespace {

// Copies share their tables until one of them changes: the change stays in
// that copy, and a claim table made from the other still reads the old field.
TEST(EmcSpecCopy, ChangingACopyLeavesTheOriginalAlone) {
    emc::EmcSpec original(emc::Dialect::Professional);
    original.set_field(emc::rt::CA0, 2, {10, 5, 'A'});
    emc::EmcSpec copy = original;
    // Changes a field both objects have, then adds one that only the copy has. The second change
    // would also move last_field of the original if the tables were still shared.
    copy.set_field(emc::rt::CA0, 2, {20, 7, 'A'});
    copy.set_field(emc::rt::CA0, 3, {30, 4, 'A'});
    EXPECT_EQ(original.field(emc::rt::CA0, 2).start, 10);
    EXPECT_EQ(original.field(emc::rt::CA0, 3).length, 0);
    EXPECT_EQ(original.last_field(emc::rt::CA0), 2);
    EXPECT_EQ(copy.field(emc::rt::CA0, 2).start, 20);
    EXPECT_EQ(copy.last_field(emc::rt::CA0), 3);
    // packed_bounds is one flat array with kFieldSlots entries for each record type. An entry
    // holds the start in the upper 16 bits and the length in the lower 16, so {10, 5} is 10 *
    // 65536 + 5 = 655365.
    const std::size_t slot = static_cast<std::size_t>(emc::rt::CA0) * emc::EmcSpec::kFieldSlots + 2;
    EXPECT_EQ(original.packed_bounds()[slot], 10u << 16 | 5u);
    EXPECT_EQ(copy.packed_bounds()[slot], 20u << 16 | 7u);
}

TEST(RecordTypes, EveryIdentifierFindsItsSlot) {
    for (int slot = 0; slot < emc::kProfessionalTypeCount; ++slot)
        EXPECT_EQ(emc::EMC_type_index(emc::EMC_type_name(slot)), slot) << emc::EMC_type_name(slot);
    // An identifier must match exactly: too short, too long and lower-case forms all give -1, as
    // does a well-formed but unknown one such as ZZ9.
    for (const char* unknown : {"", "AA", "AA00", "AB0", "ZZ9", "000", "aa0"}) EXPECT_EQ(emc::EMC_type_index(unknown), -1);
}

}  // namespace
