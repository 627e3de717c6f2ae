// SPDX-License-Identifier: Apache-2.0
#include "x12out/segment_writer.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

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
    // The buffer bounds the segment: what does not fit is cut off.
    if (SegmentBuffer.size() >= capacity_) return;
    std::size_t room = capacity_ - SegmentBuffer.size();
    SegmentBuffer.append(text.substr(0, room));
}

void SegmentWriter::add_cut(std::string_view value) {
    append_raw(value);
    append_raw(std::string_view(&delimiters_.element, 1));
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
    std::streambuf* buffer = out_.rdbuf();
    if (!out_.good() || buffer == nullptr) {
        out_.setstate(std::ios::failbit);
        return;
    }
    const auto n = static_cast<std::streamsize>(text.size());
    if (buffer->sputn(text.data(), n) != n) out_.setstate(std::ios::badbit);
}

bool SegmentWriter::emit_segment(unsigned increment, std::size_t min_length) {
    while (!SegmentBuffer.empty() && SegmentBuffer.back() == delimiters_.element) SegmentBuffer.pop_back();
    bool written = SegmentBuffer.size() > min_length;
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
