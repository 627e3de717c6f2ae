// SPDX-License-Identifier: Apache-2.0
#include "x12out/input_file.h"

namespace x12out {

// Fills the first block at once and shows it as the get area, so header reads and the seek back to
// the start are served from memory. When the file cannot be opened the get area stays empty,
// is_open() is false, and reads and seeks fail.
InputFile::InputFile(const std::filesystem::path& path) {
    if (!file_.open(path, std::ios::in | std::ios::binary)) return;
    head_.resize(kHeadSize);
    std::size_t got = 0;
    try {
        // One sgetn may deliver less than was asked for, so the loop goes on until the block is
        // full or the file ends.
        while (got < head_.size()) {
            const std::streamsize n =
                file_.sgetn(head_.data() + got, static_cast<std::streamsize>(head_.size() - got));
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
    } catch (...) {
        // A read that fails ends the text, as on any stream.
    }
    // The size must be the number of bytes really read, because the seek functions use it as the
    // file offset where the first block ends.
    head_.resize(got);
    setg(head_.data(), head_.data(), head_.data() + head_.size());
}

void InputFile::leave_head() {
    // Only the view is dropped. head_ keeps its bytes, so seekpos can show them again while read_
    // is still 0.
    in_head_ = false;
    setg(nullptr, nullptr, nullptr);
}

InputFile::int_type InputFile::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (!file_.is_open()) return traits_type::eof();
    if (in_head_) leave_head();
    if (buffer_.empty()) buffer_.resize(8 * 1024);
    std::streamsize n = 0;
    try {
        n = file_.sgetn(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    } catch (...) {
        n = 0;
    }
    // At the end of the file read_ stays as it was. A file that fits in the first block can
    // therefore be read to its end and still be rewound.
    if (n <= 0) return traits_type::eof();
    read_ += n;
    setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
    return traits_type::to_int_type(*gptr());
}

std::streamsize InputFile::xsgetn(char* out, std::streamsize count) {
    std::streamsize done = 0;
    // What the get area still shows first, then straight from the file.
    const std::streamsize shown = std::min<std::streamsize>(count, egptr() - gptr());
    if (shown > 0) {
        traits_type::copy(out, gptr(), static_cast<std::size_t>(shown));
        // The cast to int cannot overflow: the get area is at most the 64 KB first block or the 8
        // KB buffer.
        gbump(static_cast<int>(shown));
        done = shown;
    }
    if (done == count || !file_.is_open()) return done;
    if (in_head_) leave_head();
    try {
        while (done < count) {
            // Reads directly into the caller's memory, repeating after short reads; a result below
            // count means the text ended.
            const std::streamsize n = file_.sgetn(out + done, count - done);
            if (n <= 0) break;
            read_ += n;
            done += n;
        }
    } catch (...) {
        // A read that fails ends the text.
    }
    return done;
}

InputFile::pos_type InputFile::seekoff(off_type offset, std::ios_base::seekdir direction,
                                       std::ios_base::openmode which) {
    const pos_type failed(off_type(-1));
    if (!file_.is_open() || !(which & std::ios_base::in)) return failed;
    // Where the get area's end lies in the file.
    const off_type shown_end =
        in_head_ ? static_cast<off_type>(head_.size()) : static_cast<off_type>(head_.size()) + read_;
    // What is still unread in the get area lies before its end. After 10 bytes of a full first
    // block, 65536 - 65526 gives position 10, which is how a query for the current position is
    // answered.
    const off_type here = shown_end - (egptr() - gptr());
    if (direction == std::ios_base::cur) return seekpos(pos_type(here + offset), which);
    if (direction == std::ios_base::beg) return seekpos(pos_type(offset), which);
    // Seeking from the end is refused, as the length of a pipe is not known.
    return failed;
}

InputFile::pos_type InputFile::seekpos(pos_type position, std::ios_base::openmode which) {
    const pos_type failed(off_type(-1));
    if (!file_.is_open() || !(which & std::ios_base::in)) return failed;
    const auto target = static_cast<off_type>(position);
    const off_type shown_end =
        in_head_ ? static_cast<off_type>(head_.size()) : static_cast<off_type>(head_.size()) + read_;
    const off_type shown_begin = shown_end - (egptr() - eback());
    if (!in_head_ && read_ == 0 && target >= 0 && target <= static_cast<off_type>(head_.size())) {
        // Nothing was read after the first block yet: it can be shown again.
        in_head_ = true;
        // A target equal to the block's size leaves nothing to read here, and the next read goes
        // on in the file.
        setg(head_.data(), head_.data() + target, head_.data() + head_.size());
        return position;
    }
    // A refused seek changes nothing, so reading can go on from where it was.
    if (target < shown_begin || target > shown_end) return failed;
    setg(eback(), eback() + (target - shown_begin), egptr());
    return position;
}

}  // namespace x12out
