// SPDX-License-Identifier: Apache-2.0
#include "x12out/segment_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "emc/fatal_error.h"

namespace x12out {

namespace {

// Formats into `small` when the text fits (the common case: one pass), else
// into `large`; returns the text, which lives in one of the two.
std::string_view vformat(char (&small)[256], std::string& large, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    if (needed <= 0) {
        va_end(copy);
        return {};
    }
    if (static_cast<std::size_t>(needed) < sizeof small) {
        va_end(copy);
        return {small, static_cast<std::size_t>(needed)};
    }
    large.assign(static_cast<std::size_t>(needed) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, copy);
    va_end(copy);
    large.resize(static_cast<std::size_t>(needed));
    return large;
}

// Whether the format is "%s" or "%.Ns" (by far the most common ones), and
// its precision (the most characters it takes).
bool plain_string_format(const char* format, std::size_t& limit) {
    if (format[0] != '%') return false;
    if (format[1] == 's' && format[2] == '\0') {
        limit = static_cast<std::size_t>(-1);
        return true;
    }
    if (format[1] != '.' || format[2] < '0' || format[2] > '9') return false;
    std::size_t i = 2, n = 0;
    for (; format[i] >= '0' && format[i] <= '9'; ++i) {
        n = n * 10 + static_cast<std::size_t>(format[i] - '0');
        if (n > 1000000) return false;
    }
    if (format[i] != 's' || format[i + 1] != '\0') return false;
    limit = n;
    return true;
}

std::string vstrprintf(const char* format, va_list args) {
    char small[256];
    std::string large;
    std::string_view text = vformat(small, large, format, args);
    if (text.data() == large.data()) return large;
    return std::string(text);
}

}  // namespace

std::string strprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = vstrprintf(format, args);
    va_end(args);
    return out;
}

SegmentWriter::SegmentWriter(std::ostream& out, Delimiters delimiters, std::size_t capacity)
    : SegmentBuffer(capacity + 1), out_(out), delimiters_(delimiters), capacity_(capacity) {}

void SegmentWriter::append_raw(std::string_view text) {
    const std::size_t room = SegmentBuffer.size() < capacity_ ? capacity_ - SegmentBuffer.size() : 0;
    if (text.size() > room) [[unlikely]] {
        // Element separators past the end are trailing ones that
        // emit_segment drops anyway; once the buffer is full, any other
        // character would be lost from the segment.
        for (char c : text.substr(room)) {
            if (c != delimiters_.element) segment_too_long();
        }
        text = text.substr(0, room);
    }
    SegmentBuffer.append(text);
}

void SegmentWriter::add_cut(std::string_view value) {
    append_raw(value);
    append_raw(std::string_view(&delimiters_.element, 1));
}

void SegmentWriter::segment_too_long() const {
    const std::string_view text = SegmentBuffer.view();
    const std::string_view id = text.substr(0, text.find(delimiters_.element));
    throw emc::FatalError(emc::exit_code::kSegmentTooLong,
                          "\n\n X12 Segment " + std::string(id.substr(0, 3)) + " Longer Than " +
                              std::to_string(capacity_) + " Characters\n\n Program Terminated\n");
}

void SegmentWriter::addf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // A plain string needs no formatting: the text up to its precision.
    std::size_t limit = 0;
    if (plain_string_format(format, limit)) {
        va_list copy;
        va_copy(copy, args);
        const char* text = va_arg(copy, const char*);
        va_end(copy);
        if (text != nullptr) {
            va_end(args);
            add(std::string_view(text, strnlen(text, limit)));
            return;
        }
    }
    // Sequence numbers and counters ("%d", "%lu") need no printf either.
    char digits[24];
    if (std::strcmp(format, "%d") == 0 || std::strcmp(format, "%lu") == 0) {
        const bool is_int = format[1] == 'd';
        const auto result = is_int ? std::to_chars(digits, digits + sizeof digits, va_arg(args, int))
                                   : std::to_chars(digits, digits + sizeof digits, va_arg(args, unsigned long));
        va_end(args);
        add(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
        return;
    }
    char small[256];
    std::string large;
    std::string_view value = vformat(small, large, format, args);
    va_end(args);
    add(value);
}

void SegmentWriter::write_out(std::string_view text) {
    // Straight into the stream's buffer, as ostream::write would put it but
    // without its sentry for every segment; a stream in error takes nothing
    // more, and a short write marks it bad.
    if (recording_ != nullptr) recording_->text.append(text);
    std::streambuf* buffer = out_.rdbuf();
    if (!out_.good() || buffer == nullptr) {
        out_.setstate(std::ios::failbit);
        return;
    }
    const auto n = static_cast<std::streamsize>(text.size());
    if (buffer->sputn(text.data(), n) != n) out_.setstate(std::ios::badbit);
}

void SegmentWriter::begin_recording(SegmentRecording& recording) {
    recording.text.clear();
    recording.count = 0;
    recording_ = &recording;
    count_at_recording_ = SegmentCount;
}

void SegmentWriter::end_recording() {
    if (recording_ == nullptr) return;
    recording_->count = SegmentCount - count_at_recording_;
    recording_ = nullptr;
}

void SegmentWriter::replay(const SegmentRecording& recording) {
    if (!recording.text.empty()) write_out(recording.text);
    SegmentCount += recording.count;
}

void SegmentWriter::drop_unpaired_nm108() {
    const std::string_view text = SegmentBuffer.view();
    const char sep = delimiters_.element;
    if (text.size() < 4 || text[0] != 'N' || text[1] != 'M' || text[2] != '1' || text[3] != sep) return;
    if (std::count(text.begin(), text.end(), sep) != 8) return;  // NM108 is not the last element
    while (SegmentBuffer.back() != sep) SegmentBuffer.pop_back();
    while (!SegmentBuffer.empty() && SegmentBuffer.back() == sep) SegmentBuffer.pop_back();
}

bool SegmentWriter::emit_segment(unsigned increment, std::size_t min_length) {
    while (!SegmentBuffer.empty() && SegmentBuffer.back() == delimiters_.element) SegmentBuffer.pop_back();
    drop_unpaired_nm108();
    // A segment needs at least one data element: an identifier alone ("N3",
    // "PAT") is rejected by every implementation guide, whatever the minimum.
    bool written = SegmentBuffer.size() > min_length &&
                   SegmentBuffer.view().find(delimiters_.element) != std::string_view::npos;
    if (written) {
        // The segment and its terminator in one write.
        SegmentBuffer.push_back(delimiters_.terminator);
        write_out(SegmentBuffer);
        SegmentCount += increment;
    }
    SegmentBuffer.clear();
    return written;
}

void SegmentWriter::emit_fixed_segment(unsigned increment) {
    SegmentBuffer.push_back(delimiters_.terminator);
    write_out(SegmentBuffer);
    SegmentCount += increment;
    SegmentBuffer.clear();
}

}  // namespace x12out
