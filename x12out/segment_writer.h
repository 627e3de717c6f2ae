// SPDX-License-Identifier: Apache-2.0
// Segment assembly: writers append the identifier and elements to
// SegmentBuffer, each followed by the element separator, then emit_segment
// drops trailing empty elements and writes the segment (or drops it) and
// counts it for SE01.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "x12out/delimiters.h"

namespace x12out {

// printf into a std::string (no fixed buffer); precisions and widths are
// behaviour: "%.35s", "%-10.10s".
std::string strprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text of the segment being assembled, in a buffer of fixed room (the
// writer's capacity and the terminator): appending never allocates, and
// never writes past the room (SegmentWriter stops the run before it would
// have to cut).
class SegmentText {
public:
    explicit SegmentText(std::size_t room) : data_(std::make_unique<char[]>(room)), room_(room) {}

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char back() const { return data_[size_ - 1]; }
    void pop_back() { --size_; }
    void clear() { size_ = 0; }
    std::string_view view() const { return {data_.get(), size_}; }
    operator std::string_view() const { return view(); }
    friend bool operator==(const SegmentText& text, std::string_view other) { return text.view() == other; }

    void append(std::string_view text) {
        const std::size_t n = std::min(text.size(), room_ - size_);
        if (n == 0) return;
        std::memcpy(data_.get() + size_, text.data(), n);
        size_ += n;
    }
    void push_back(char c) {
        if (size_ < room_) data_[size_++] = c;
    }

private:
    std::unique_ptr<char[]> data_;
    std::size_t room_;
    std::size_t size_ = 0;
};

// Segments as they were written, to be written again unchanged: their text
// (terminators included) and what they added to SegmentCount.
struct SegmentRecording {
    std::string text;
    unsigned long count = 0;
};

class SegmentWriter {
public:
    static constexpr std::size_t kProfessionalCapacity = 1024;
    static constexpr std::size_t kInstitutionalCapacity = 3000;

    // capacity: 1024 for professional, 3000 for institutional segments. The
    // buffer never holds more than capacity characters (the segment
    // terminator is not counted). Text that does not fit throws
    // emc::FatalError (34, "X12 Segment NM1 Longer Than 1024 Characters"):
    // a segment is never written with elements cut off. Only element
    // separators that emit_segment would drop as trailing may be left out.
    SegmentWriter(std::ostream& out, Delimiters delimiters, std::size_t capacity);

    const Delimiters& delimiters() const { return delimiters_; }
    void set_delimiters(Delimiters d) { delimiters_ = d; }

    // Appends value followed by the element separator ("NM1*", "" gives "*").
    void add(std::string_view value) {
        if (SegmentBuffer.size() + value.size() < capacity_) [[likely]] {
            SegmentBuffer.append(value);
            SegmentBuffer.push_back(delimiters_.element);
        } else {
            add_cut(value);
        }
    }
    // Appends at most n characters of value, up to a NUL (as "%.ns" prints
    // it), followed by the element separator.
    void add_at_most(std::string_view value, std::size_t n) {
        value = value.substr(0, n);
        add(value.substr(0, value.find('\0')));
    }
    // Appends printf-formatted text followed by the element separator.
    void addf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Appends raw text without a separator (ISA16, GS08, composite parts).
    void append_raw(std::string_view text);

    // Drops trailing element separators (and an NM108 left without NM109);
    // writes the rest plus the segment terminator when it is longer than
    // min_length and holds at least one data element, and adds increment to SegmentCount. Empties the buffer.
    // Returns whether it wrote.
    bool emit_segment(unsigned increment, std::size_t min_length);
    // Writes the buffer as it stands plus the segment terminator, for the
    // fixed-length ISA whose last element must never be stripped. Empties
    // the buffer.
    void emit_fixed_segment(unsigned increment = 0);

    // From now on every segment written is also kept in `recording` (emptied
    // first, its capacity kept) until end_recording. Call both between
    // segments.
    void begin_recording(SegmentRecording& recording);
    void end_recording();
    // Writes recorded segments again and counts them as they were counted.
    void replay(const SegmentRecording& recording);

    std::ostream& output() { return out_; }
    std::size_t capacity() const { return capacity_; }

    SegmentText SegmentBuffer;
    unsigned long SegmentCount = 0;

private:
    // NM108 names the kind of identifier in NM109: an NM1 whose last element
    // is NM108 (no identifier) loses it, with the empty elements before it.
    void drop_unpaired_nm108();
    // add for a value that may not fit: the value and the separator, or
    // the fatal error when anything but trailing separators would be lost.
    void add_cut(std::string_view value);
    // The run ends: the segment being assembled does not fit the buffer.
    [[noreturn]] void segment_too_long() const;
    // Writes finished segment text to the output.
    void write_out(std::string_view text);
    std::ostream& out_;
    Delimiters delimiters_;
    std::size_t capacity_;
    SegmentRecording* recording_ = nullptr;
    unsigned long count_at_recording_ = 0;
};

}  // namespace x12out
