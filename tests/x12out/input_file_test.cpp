// SPDX-License-Identifier: Apache-2.0
// TRANS.DAT as the converters read it: every byte in order whatever the
// file's size against the first block, the header read again from the start
// (also from a pipe), and a file that is not there.
#include "x12out/input_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <istream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/test_files.h"

namespace {

using x12out::InputFile;

std::string pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('A' + (i * 7 + i / 251) % 26);
    return text;
}

// The header read, the stream set back to the start, then the whole text in
// pieces of an odd size and a few single characters, as the header check and
// the claim table take it.
std::string read_as_converter(std::istream& in) {
    std::string head(452, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    in.clear();
    in.seekg(0);
    EXPECT_EQ(in.tellg(), std::streampos(0));
    std::string got;
    for (int i = 0; i < 3; ++i) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof()) return got;
        got += static_cast<char>(c);
    }
    std::string piece(65537, '\0');
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
        got.append(piece, 0, static_cast<std::size_t>(in.gcount()));
    }
    return got;
}

TEST(InputFile, ReadsEveryByteInOrderAfterTheHeaderCheck) {
    testsupport::TempDir dir;
    constexpr std::size_t head = InputFile::kHeadSize;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{452}, head - 1, head, head + 1,
                                   3 * head + 17}) {
        const std::string text = pattern(size);
        testsupport::write_file(dir / "in.dat", text);
        InputFile file(dir / "in.dat");
        ASSERT_TRUE(file.is_open());
        std::istream in(&file);
        const std::string got = read_as_converter(in);
        EXPECT_EQ(got.size(), size);
        EXPECT_TRUE(got == text) << "size " << size;
    }
}

TEST(InputFile, ReadsTheHeaderAgainFromAPipe) {
    testsupport::TempDir dir;
    const auto fifo = dir / "in.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string text = pattern(5 * InputFile::kHeadSize + 3);
    std::thread writer([&] {
        std::ofstream out(fifo, std::ios::binary);
        out << text;
    });
    std::string got;
    {
        InputFile file(fifo);
        std::istream in(&file);
        got = read_as_converter(in);
    }
    writer.join();
    EXPECT_TRUE(got == text);
}

TEST(InputFile, AMissingFileIsNotOpen) {
    testsupport::TempDir dir;
    InputFile file(dir / "missing.dat");
    EXPECT_FALSE(file.is_open());
    std::istream in(&file);
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
}

}  // namespace
