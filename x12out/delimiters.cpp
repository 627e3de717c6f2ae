// SPDX-License-Identifier: Apache-2.0
#include "x12out/delimiters.h"

#include <cctype>

namespace x12out {

std::string Delimiters::reserved(bool with_repetition) const {
    std::string chars;
    chars += element;
    chars += component;
    chars += terminator;
    if (with_repetition) chars += repetition;
    return chars;
}

namespace {

// Reads a decimal number the way a C integer conversion does: leading white
// space, an optional sign, then digits. False when no digit follows.
bool read_decimal(std::string_view text, long& value) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    long v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        v = v * 10 + (text[i] - '0');
        ++i;
    }
    value = negative ? -v : v;
    return true;
}

}  // namespace

char decode_delimiter(std::string_view code, char default_value) {
    const char first = code.size() > 0 ? code[0] : '\0';
    const char second = code.size() > 1 ? code[1] : '\0';
    if (first == '\0' || (first == ' ' && second == ' ')) return default_value;
    if (second == '\0' || second == ' ') return first;
    // A two-character decimal character code ("94" is '^'). Anything that is
    // not a number, or names no usable character (0 or a negative code),
    // keeps the default: a NUL separator would corrupt every segment.
    long value = 0;
    if (!read_decimal(code.substr(0, 2), value) || value <= 0 || value > 255) return default_value;
    return static_cast<char>(static_cast<unsigned char>(value));
}

Delimiters read_delimiters(std::string_view codes) {
    auto code_at = [&](std::size_t index) -> std::string_view {
        std::size_t pos = index * 2;
        if (pos >= codes.size()) return {};
        return codes.substr(pos, 2);
    };
    Delimiters d;
    d.element = decode_delimiter(code_at(0), d.element);
    d.repetition = decode_delimiter(code_at(1), d.repetition);
    d.component = decode_delimiter(code_at(2), d.component);
    d.terminator = decode_delimiter(code_at(3), d.terminator);
    return d;
}

}  // namespace x12out
