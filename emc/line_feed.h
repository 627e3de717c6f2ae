// SPDX-License-Identifier: Apache-2.0
// EMC lines read ahead on a thread of their own: the thread reads the input
// in large blocks, finds the line ends, blanks the delimiter characters,
// checks the line lengths and identifies and checks the records
// (RecordCheck), while the claim table takes the lines before (and converts
// them). A claim table that is the only reader of its input
// feeds on one.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "emc/fatal_error.h"
#include "emc/record_check.h"

namespace emc {

// Where the next record line of an input ends: `length` characters of text
// (the line end and one CR before it removed), `consumed` with the line end.
struct LineCut {
    std::size_t length = 0;
    std::size_t consumed = 0;
    bool too_long = false;  // over `limit` characters (or no line end within reach)
};
// Cuts the line at p from `avail` bytes read; false when there is no line
// (nothing left) or its end may lie in input not read yet (unless at_end).
bool cut_line(const char* p, std::size_t avail, std::size_t limit, bool at_end, LineCut& cut);

// The delimiter characters in force, which become blanks in every record
// line read, as do control characters (below the blank, and DEL; not NUL):
// none of them may reach the output.
class LineBlanks {
public:
    explicit LineBlanks(std::string chars = {});
    // Blanks them in p[0, n); true when the text holds a NUL.
    bool apply(char* p, std::size_t n) const;

private:
    std::string chars_;
    std::array<char, 256> map_{};  // identity, blanked characters map to ' '
};

class LineFeed {
public:
    static constexpr std::size_t kBlockSize = 256 * 1024;
    static constexpr std::size_t kBlocksAhead = 4;
    // Free blocks that wake the thread once it has filled them all.
    static constexpr std::size_t kRefillAt = 3;

    struct Line {
        std::string_view text;  // line end (and one CR before it) removed, delimiters blanked
        bool has_nul = false;   // a NUL in the text
        bool too_long = false;  // longer than the limit: text holds the first (up to) three raw characters
        bool ended = true;      // the line had a line end (false only for a last line cut short)
        LineVerdict verdict;    // what the record check found (see RecordCheck::classify)
        // The record check failed on this line (the feed ends with it).
        const FatalError* error = nullptr;
    };

    // Starts reading `source` from where it stands (`taken`, at most half a
    // block, holds bytes already taken from it that come first). Lines longer than
    // `limit` characters (at most half a block) end the feed; the characters
    // of `blanks` become blanks. With a `check` (which the feed's thread
    // alone uses from then on) every line is classified, the first one as
    // line `first_line` of the input; a line that fails ends the feed.
    LineFeed(std::streambuf& source, std::size_t limit, LineBlanks blanks, std::string_view taken = {},
             RecordCheck* check = nullptr, std::size_t first_line = 1);
    ~LineFeed();
    LineFeed(const LineFeed&) = delete;
    LineFeed& operator=(const LineFeed&) = delete;

    // The next line; false at the end of the input (or after a read that
    // failed). The text stays valid until the next call.
    bool next(Line& line);
    // Hands the line last taken out once more at the next call.
    void unget();

private:
    // Where a line lies in its block (a block is far below 4 GB).
    struct LineInfo {
        std::uint32_t offset;
        std::uint32_t length;
        bool has_nul;
        bool too_long;
        bool ended;
        bool failed = false;  // the block's error belongs to this (its last) line
        LineVerdict verdict{};
    };
    struct Block {
        std::unique_ptr<char[]> data;
        std::vector<LineInfo> lines;
        bool end = false;  // the input ends after these lines
        std::optional<FatalError> error;
    };

    // The thread: fills free blocks with lines until the input ends.
    void read_lines();
    // Splits data[0, size) into lines; what is left of an unfinished line
    // goes to `carry`. at_end: nothing more follows. Classifies each line.
    void split(Block& block, std::size_t size, bool at_end, std::string& carry);
    // Classifies a line of the block; false when it failed (the block then
    // ends with it).
    bool classify(LineInfo& info, std::string_view text, Block& block);

    std::streambuf& source_;
    const std::size_t limit_;
    const LineBlanks blanks_;
    RecordCheck* check_;
    std::size_t line_number_;  // of the last line split (the thread's)

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Block> ready_;  // filled, in input order
    std::vector<Block> free_;
    bool stopping_ = false;

    Block current_;  // the block lines are taken from
    std::size_t next_line_ = 0;
    bool have_current_ = false;

    std::string taken_;  // the start of the first block
    std::thread thread_;
};

}  // namespace emc
