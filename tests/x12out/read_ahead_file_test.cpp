// The read-ahead input of the converters: every byte in order whatever the
// file's size against the block size, the positions and seeks the claim
// reader and the header check use, and a file that is not there.
#include "x12out/read_ahead_file.h"

#include <gtest/gtest.h>

#include <istream>
#include <iterator>
#include <string>

#include "tests/support/test_files.h"

namespace {

using x12out::ReadAheadFile;

std::string pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('A' + (i * 7 + i / 251) % 26);
    return text;
}

TEST(ReadAheadFile, ReadsEveryByteInOrder) {
    testsupport::TempDir dir;
    constexpr std::size_t block = ReadAheadFile::kBlockSize;
    // More blocks than are read ahead, so the reader waits for buffers.
    const std::size_t many = (ReadAheadFile::kBlocksAhead + 3) * block;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, block - 1, block, block + 1, 3 * block, many + 17}) {
        const std::string text = pattern(size);
        testsupport::write_file(dir / "in.dat", text);
        ReadAheadFile file(dir / "in.dat");
        ASSERT_TRUE(file.is_open());
        std::istream in(&file);
        // In pieces of an odd size, as the claim reader asks for them.
        std::string got;
        std::string piece(65537, '\0');
        while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
            got.append(piece, 0, static_cast<std::size_t>(in.gcount()));
        }
        EXPECT_EQ(got.size(), size);
        EXPECT_TRUE(got == text) << "size " << size;
    }
}

TEST(ReadAheadFile, TellsAndSeeksLikeAFile) {
    testsupport::TempDir dir;
    const std::size_t size = 3 * ReadAheadFile::kBlockSize + 100;
    const std::string text = pattern(size);
    testsupport::write_file(dir / "in.dat", text);
    ReadAheadFile file(dir / "in.dat");
    std::istream in(&file);

    // The header is read and read again from the start.
    std::string head(200, '\0');
    ASSERT_TRUE(in.read(head.data(), 200));
    EXPECT_EQ(head, text.substr(0, 200));
    EXPECT_EQ(in.tellg(), std::streampos(200));
    in.seekg(0);
    ASSERT_TRUE(in.read(head.data(), 200));
    EXPECT_EQ(head, text.substr(0, 200));

    // Forward into a later block, back again, relative and from the end.
    in.seekg(static_cast<std::streamoff>(2 * ReadAheadFile::kBlockSize + 5));
    EXPECT_EQ(in.get(), text[2 * ReadAheadFile::kBlockSize + 5]);
    in.seekg(10);
    EXPECT_EQ(in.tellg(), std::streampos(10));
    EXPECT_EQ(in.get(), text[10]);
    in.seekg(-5, std::ios::cur);
    EXPECT_EQ(in.get(), text[6]);
    in.seekg(-3, std::ios::end);
    std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(tail, text.substr(size - 3));
    EXPECT_EQ(in.tellg(), std::streampos(static_cast<std::streamoff>(size)));
}

TEST(ReadAheadFile, AMissingFileIsNotOpen) {
    testsupport::TempDir dir;
    ReadAheadFile file(dir / "missing.dat");
    EXPECT_FALSE(file.is_open());
    std::istream in(&file);
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
}

}  // namespace
