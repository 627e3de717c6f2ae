// SPDX-License-Identifier: Apache-2.0
// The line feed of a claim table that alone reads its input: the same lines
// as the table's own reading (line ends, one CR, the length limit, blanked
// delimiters, NULs) whatever the input's size against the block size, a
// line handed out again, a read that fails, and a feed given up early.
#include "emc/line_feed.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using emc::LineFeed;

constexpr std::size_t kLimit = 994;

// Lines of every length from 0 to the limit, some ending in CR LF.
std::string lines_text(std::size_t size, bool final_line_end) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) {
        std::string line(i * 37 % (kLimit + 1), static_cast<char>('A' + i % 26));
        if (!line.empty()) line[0] = static_cast<char>('0' + i % 10);
        text += line;
        text += i % 3 == 0 ? "\r\n" : "\n";
    }
    text.resize(size);
    if (final_line_end && !text.empty()) text.back() = '\n';
    return text;
}

// The lines as the table reads them without a feed.
std::vector<std::string> expected_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return lines;
}

std::vector<std::string> fed_lines(std::streambuf& source, const std::string& blanked = "") {
    LineFeed feed(source, kLimit, emc::LineBlanks(blanked));
    std::vector<std::string> lines;
    LineFeed::Line line;
    while (feed.next(line)) {
        EXPECT_FALSE(line.too_long);
        lines.emplace_back(line.text);
    }
    return lines;
}

TEST(LineFeed, GivesTheLinesTheTableReadsWhateverTheSize) {
    constexpr std::size_t block = LineFeed::kBlockSize;
    // More blocks than are read ahead, so the thread waits for free blocks.
    const std::size_t many = (LineFeed::kBlocksAhead + 3) * block;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{2}, block - 1, block, block + 1,
                                   3 * block + 500, many + 17}) {
        for (const bool final_line_end : {true, false}) {
            const std::string text = lines_text(size, final_line_end);
            std::stringbuf source(text);
            const std::vector<std::string> got = fed_lines(source);
            const std::vector<std::string> want = expected_lines(text);
            ASSERT_EQ(got.size(), want.size()) << "size " << size;
            EXPECT_TRUE(got == want) << "size " << size << (final_line_end ? " with" : " without") << " line end";
        }
    }
}

TEST(LineFeed, BlanksTheDelimitersAndTellsOfNuls) {
    std::string text = "AA0*B>C~D\r\nBA0 plain\nCA0";
    text += '\0';
    text += "X*\n";
    std::stringbuf source(text);
    LineFeed feed(source, kLimit, emc::LineBlanks("*>"));
    LineFeed::Line line;
    ASSERT_TRUE(feed.next(line));
    EXPECT_EQ(line.text, "AA0 B C~D");
    EXPECT_FALSE(line.has_nul);
    ASSERT_TRUE(feed.next(line));
    EXPECT_EQ(line.text, "BA0 plain");
    ASSERT_TRUE(feed.next(line));
    EXPECT_EQ(line.text, std::string("CA0\0X ", 6));
    EXPECT_TRUE(line.has_nul);
    EXPECT_FALSE(feed.next(line));
    EXPECT_FALSE(feed.next(line));  // the end stays the end
}

TEST(LineFeed, EndsAtALineOverTheLimitNamedByItsRawIdentifier) {
    struct Case {
        const char* name;
        std::string text;
        bool too_long;
    };
    const std::string at_limit = "A*0" + std::string(kLimit - 3, 'x');
    const std::vector<Case> cases = {
        {"limit, CR LF", at_limit + "\r\nZA0\n", false},
        {"limit, no line end", at_limit, false},
        {"one over", at_limit + "y\nZA0\n", true},
        {"one over with CR", at_limit + "y\r\nZA0\n", true},
        {"no line end in reach", at_limit + std::string(5000, 'y') + "\nZA0\n", true},
        {"one over at the end of the input", at_limit + "y", true},
    };
    for (const Case& c : cases) {
        std::stringbuf source(c.text);
        LineFeed feed(source, kLimit, emc::LineBlanks("*"));
        LineFeed::Line line;
        ASSERT_TRUE(feed.next(line)) << c.name;
        EXPECT_EQ(line.too_long, c.too_long) << c.name;
        if (c.too_long) {
            EXPECT_EQ(line.text, "A*0") << c.name;  // as read, before blanking
            EXPECT_FALSE(feed.next(line)) << c.name;
        } else {
            EXPECT_EQ(line.text.size(), kLimit) << c.name;
            EXPECT_EQ(line.text.substr(0, 3), "A 0") << c.name;
        }
    }
}

TEST(LineFeed, HandsOutTheLastLineAgain) {
    // The last line of the first block is handed out again, as the table
    // does with the first record of the next claim group: 512 lines of 512
    // bytes fill the block exactly.
    std::string text;
    for (int i = 0; i < 512; ++i) text += std::string(511, static_cast<char>('A' + i % 26)) + "\n";
    ASSERT_EQ(text.size(), LineFeed::kBlockSize);
    text += "BB\nCC\n";
    std::stringbuf source(text);
    LineFeed feed(source, kLimit, emc::LineBlanks(""));
    LineFeed::Line line;
    for (int i = 0; i < 512; ++i) ASSERT_TRUE(feed.next(line));
    const std::string last = std::string(511, static_cast<char>('A' + 511 % 26));
    EXPECT_EQ(line.text, last);
    feed.unget();
    ASSERT_TRUE(feed.next(line));
    EXPECT_EQ(line.text, last);
    ASSERT_TRUE(feed.next(line));
    EXPECT_EQ(line.text, "BB");
    feed.unget();
    ASSERT_TRUE(feed.next(line));
    EXPECT_EQ(line.text, "BB");
    ASSERT_TRUE(feed.next(line));
    EXPECT_EQ(line.text, "CC");
    EXPECT_FALSE(feed.next(line));
}

// Gives `good` bytes of a text, then fails as a disk that cannot be read.
class FailingSource : public std::streambuf {
public:
    FailingSource(std::string text, std::size_t good) : text_(std::move(text)), good_(good) {}

protected:
    std::streamsize xsgetn(char* out, std::streamsize n) override {
        if (pos_ >= good_) throw std::runtime_error("read error");
        const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), good_ - pos_);
        text_.copy(out, take, pos_);
        pos_ += take;
        return static_cast<std::streamsize>(take);
    }

private:
    std::string text_;
    std::size_t good_;
    std::size_t pos_ = 0;
};

TEST(LineFeed, AReadThatFailsEndsTheText) {
    FailingSource source("AA0\nBA0\nCA0 cut here\nXA0\nZA0\n", 14);
    const std::vector<std::string> got = fed_lines(source);
    EXPECT_EQ(got, (std::vector<std::string>{"AA0", "BA0", "CA0 cu"}));
}

TEST(LineFeed, StopsWhenGivenUpBeforeTheEnd) {
    const std::string text = lines_text((LineFeed::kBlocksAhead + 4) * LineFeed::kBlockSize, true);
    std::stringbuf source(text);
    LineFeed feed(source, kLimit, emc::LineBlanks(""));
    LineFeed::Line line;
    ASSERT_TRUE(feed.next(line));
    // The destructor stops the thread, which waits for a free block.
}

}  // namespace
