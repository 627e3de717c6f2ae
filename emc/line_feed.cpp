// SPDX-License-Identifier: Apache-2.0
#include "emc/line_feed.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace emc {

bool cut_line(const char* p, std::size_t avail, std::size_t limit, bool at_end, LineCut& cut) {
    if (avail == 0) return false;
    // With one CR still to come off, content of limit + 2 characters is
    // already too long: no need to look further for the line end.
    const std::size_t window = limit + 2;
    const auto* nl = static_cast<const char*>(std::memchr(p, '\n', std::min(avail, window)));
    std::size_t n = 0;
    if (nl != nullptr) {
        n = static_cast<std::size_t>(nl - p);
        cut.consumed = n + 1;
    } else if (avail >= window) {
        n = cut.consumed = window;  // overrun
    } else if (!at_end) {
        return false;  // the line goes on in input not read yet
    } else {
        n = cut.consumed = avail;  // last line without a line end
    }
    const bool overrun = n >= window;
    if (!overrun && n > 0 && p[n - 1] == '\r') --n;
    cut.length = n;
    cut.too_long = overrun || n > limit;
    return true;
}

LineBlanks::LineBlanks(std::string chars) : chars_(std::move(chars)) {
    // Control characters (below the blank, and DEL) become blanks as the
    // delimiters do; NUL stays: it marks where a record's text ends.
    for (std::size_t c = 0; c < map_.size(); ++c)
        map_[c] = (c > 0 && c < 0x20) || c == 0x7F ? ' ' : static_cast<char>(c);
    for (char c : chars_) {
        if (c != '\0') map_[static_cast<unsigned char>(c)] = ' ';
    }
}

bool LineBlanks::apply(char* p, std::size_t n) const {
    bool nul = false;
    std::size_t i = 0;
#if defined(__SSE2__)
    // The characters to blank are rare in a line: sixteen bytes are tested
    // at once against the delimiters, NUL and the control range, and only a
    // block that holds one is looked at byte by byte.
    if (chars_.size() <= 4) {
        __m128i wanted[4];
        for (std::size_t k = 0; k < 4; ++k)
            wanted[k] = _mm_set1_epi8(k < chars_.size() ? chars_[k] : '\x7F');
        const __m128i below_blank = _mm_set1_epi8(0x1F), del = _mm_set1_epi8(0x7F);
        auto hits = [&](const char* at) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            __m128i hit = _mm_cmpeq_epi8(_mm_min_epu8(x, below_blank), x);  // x <= 0x1F
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, del));
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, wanted[0]));
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, wanted[1]));
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, wanted[2]));
            return _mm_or_si128(hit, _mm_cmpeq_epi8(x, wanted[3]));
        };
        auto blank = [&](std::size_t from, std::size_t to) {
            for (std::size_t j = from; j < to; ++j) {
                if (p[j] == '\0') nul = true;
                p[j] = map_[static_cast<unsigned char>(p[j])];
            }
        };
        for (; i + 32 <= n; i += 32) {
            if (_mm_movemask_epi8(_mm_or_si128(hits(p + i), hits(p + i + 16))) != 0) blank(i, i + 32);
        }
        for (; i + 16 <= n; i += 16) {
            if (_mm_movemask_epi8(hits(p + i)) != 0) blank(i, i + 16);
        }
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '\0') nul = true;
        p[i] = map_[static_cast<unsigned char>(p[i])];
    }
    return nul;
}

LineFeed::LineFeed(std::streambuf& source, std::size_t limit, LineBlanks blanks, std::string_view taken,
                   RecordCheck* check, std::size_t first_line)
    : source_(source),
      limit_(std::min(limit, kBlockSize / 2)),
      blanks_(std::move(blanks)),
      check_(check),
      line_number_(first_line - 1),
      taken_(taken) {
    if (taken_.size() > kBlockSize / 2) throw std::invalid_argument("LineFeed: more than half a block taken ahead");
    // Every block there will ever be: the ones ahead, the one taken from and
    // the end marker a failure may add.
    ready_.reserve(kBlocksAhead + 2);
    free_.reserve(kBlocksAhead + 2);
    for (std::size_t i = 0; i < kBlocksAhead + 1; ++i) {
        Block block;
        block.data = std::make_unique_for_overwrite<char[]>(kBlockSize);
        free_.push_back(std::move(block));
    }
    thread_ = std::thread(&LineFeed::read_lines, this);
}

LineFeed::~LineFeed() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool LineFeed::classify(LineInfo& info, std::string_view text, Block& block) {
    try {
        info.verdict = check_->classify(text, info.has_nul, info.ended, ++line_number_, false);
        return true;
    } catch (const FatalError& error) {
        // The reader reports it when it comes to this line (as the line's
        // record, when it has one, so that a record that starts the next
        // claim group fails only once the group before it is converted).
        try {
            info.verdict.type = check_->identify(text);
        } catch (const FatalError&) {
            info.verdict.type = -1;
        }
        info.failed = true;
        block.error = error;
        block.end = true;
        return false;
    }
}

void LineFeed::split(Block& block, std::size_t size, bool at_end, std::string& carry) {
    char* const data = block.data.get();
    std::size_t pos = 0;
    LineCut cut;
    while (pos < size) {
        char* const p = data + pos;
        const std::size_t avail = size - pos;
        if (!cut_line(p, avail, limit_, at_end, cut)) {
            carry.assign(p, avail);  // the line goes on in the next block
            return;
        }
        if (cut.too_long) {
            // The feed ends here; the reader reports the line by its identifier.
            block.lines.push_back(LineInfo{static_cast<std::uint32_t>(pos),
                                           static_cast<std::uint32_t>(std::min<std::size_t>(cut.length, 3)), false,
                                           true, true});
            block.end = true;
            return;
        }
        const bool nul = blanks_.apply(p, cut.length);
        const bool ended = cut.consumed > cut.length;
        LineInfo& info = block.lines.emplace_back(LineInfo{
            static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(cut.length), nul, false, ended});
        if (check_ && !classify(info, std::string_view(p, cut.length), block)) return;
        pos += cut.consumed;
    }
}

void LineFeed::read_lines() {
    // The bytes taken before the feed started come first.
    std::string carry = std::move(taken_);
    // Once every block is full the thread sleeps until several are free
    // again and fills them in one go: one wake-up for a few blocks.
    bool filling = true;
    try {
        carry.reserve(limit_ + 2);
        for (;;) {
            Block block;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (free_.empty()) filling = false;
                changed_.wait(lock, [&] { return stopping_ || free_.size() >= (filling ? 1 : kRefillAt); });
                if (stopping_) return;
                filling = true;
                block = std::move(free_.back());
                free_.pop_back();
            }
            block.lines.clear();
            block.end = false;
            block.error.reset();
            std::memcpy(block.data.get(), carry.data(), carry.size());
            std::size_t size = carry.size();
            carry.clear();
            bool at_end = false;
            try {
                while (size < kBlockSize) {
                    const std::streamsize got =
                        source_.sgetn(block.data.get() + size, static_cast<std::streamsize>(kBlockSize - size));
                    if (got <= 0) {
                        at_end = true;
                        break;
                    }
                    size += static_cast<std::size_t>(got);
                }
            } catch (...) {
                at_end = true;  // a read that fails ends the text, as on any stream
            }
            split(block, size, at_end, carry);
            if (at_end) block.end = true;
            const bool end = block.end;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ready_.push_back(std::move(block));
            }
            changed_.notify_all();
            if (end) return;
        }
    } catch (...) {
        // Out of memory for the line list: the text ends where it got to.
        {
            std::lock_guard<std::mutex> lock(mutex_);
            Block end;
            end.end = true;
            ready_.push_back(std::move(end));
        }
        changed_.notify_all();
    }
}

bool LineFeed::next(Line& line) {
    for (;;) {
        if (have_current_ && next_line_ < current_.lines.size()) {
            const LineInfo& info = current_.lines[next_line_++];
            line.text = std::string_view(current_.data.get() + info.offset, info.length);
            line.has_nul = info.has_nul;
            line.too_long = info.too_long;
            line.ended = info.ended;
            line.verdict = info.verdict;
            line.error = info.failed ? &*current_.error : nullptr;
            return true;
        }
        if (have_current_ && current_.end) return false;
        std::unique_lock<std::mutex> lock(mutex_);
        if (have_current_) {
            // The block is used up: it goes back to the thread.
            free_.push_back(std::move(current_));
            have_current_ = false;
            if (free_.size() == kRefillAt) {
                lock.unlock();
                changed_.notify_all();
                lock.lock();
            }
        }
        changed_.wait(lock, [&] { return !ready_.empty(); });
        current_ = std::move(ready_.front());
        ready_.erase(ready_.begin());
        have_current_ = true;
        next_line_ = 0;
    }
}

void LineFeed::unget() {
    if (next_line_ > 0) --next_line_;
}

}  // namespace emc
