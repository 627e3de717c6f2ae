// SPDX-License-Identifier: Apache-2.0
#include "emc/conversions.h"

#include <cstring>

namespace emc {

namespace {

// "At or below the space" compares character codes 0-32; bytes from 128 up
// are letters of the text's code page and never trimmed.
bool is_blank_or_control(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string trim_trailing_blanks(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return std::string(text.substr(0, n));
}

std::string trim_trailing(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && is_blank_or_control(text[n - 1])) --n;
    return std::string(text.substr(0, n));
}

std::string trim_leading(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank_or_control(text[i])) ++i;
    return std::string(text.substr(i));
}

// The tail is trimmed first, so the leading scan is bounded by n and an all-blank text ends as an
// empty view. The result points into the caller's characters and must not outlive them.
std::string_view trim_both_view(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && is_blank_or_control(text[n - 1])) --n;
    std::size_t i = 0;
    while (i < n && is_blank_or_control(text[i])) ++i;
    return text.substr(i, n - i);
}

std::string trim_both(std::string_view text) { return std::string(trim_both_view(text)); }

std::string cut_to(std::string_view text, std::size_t n) {
    return std::string(text.substr(0, n));
}

// Cutting comes first, so leading blanks count towards n: "  ABCD" with n = 4 becomes "  AB" and
// then "AB".
std::string cut_and_trim(std::string_view text, std::size_t n) { return trim_both(cut_to(text, n)); }

std::string skip_zeros(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == '0') ++i;
    return std::string(text.substr(i));
}

std::string skip_zeros_keep_one(std::string_view text) {
    // The scan stops before the last character, so an empty text stays empty and gains no "0".
    std::size_t i = 0;
    while (i + 1 < text.size() && text[i] == '0') ++i;
    return std::string(text.substr(i));
}

std::string implied_decimal(std::string_view text, int decimals) {
    if (text.empty()) return {};
    const std::size_t d = decimals > 0 ? static_cast<std::size_t>(decimals) : 0;
    // The digits (blanks read as zeros, missing high-order digits as zeros)
    // with the decimal point before the last d, built in place.
    const std::size_t pad = text.size() < d ? d - text.size() : 0;
    // Padding makes n at least d, so there are always d characters to move behind the point: "5"
    // with 2 decimals becomes "05" and ends as ".05".
    const std::size_t n = text.size() + pad;
    char small[64];
    std::string large;
    char* w = small;
    if (n + 1 > sizeof small) {
        large.resize(n + 1);
        w = large.data();
    }
    std::memset(w, '0', pad);
    for (std::size_t i = 0; i < text.size(); ++i) w[pad + i] = text[i] == ' ' ? '0' : text[i];

    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    bool negative = false;
    char* sign = nullptr;
    if (!is_digit(w[0])) sign = &w[0];
    else if (!is_digit(w[n - 1])) sign = &w[n - 1];
    if (sign) {
        char c = *sign;
        // One character carries both a digit and the sign, in either letter case: with 2 decimals
        // "12E" reads as 125 and gives "1.25", while "12N" gives "-1.25".
        if ((c >= 'a' && c <= 'r')) c = static_cast<char>(c - 'a' + 'A');
        if (c == '{') *sign = '0';
        else if (c >= 'A' && c <= 'I') *sign = static_cast<char>('1' + (c - 'A'));
        else if (c == '}') { *sign = '0'; negative = true; }
        else if (c >= 'J' && c <= 'R') { *sign = static_cast<char>('1' + (c - 'J')); negative = true; }
    }
    // Source and target overlap, hence memmove; the byte reserved beyond n takes the shifted last
    // digit.
    std::memmove(w + n - d + 1, w + n - d, d);
    w[n - d] = '.';

    auto significant = [](char c) { return c == '.' || static_cast<unsigned char>(c) > '0'; };
    std::size_t first = 0;
    while (!significant(w[first])) ++first;  // the "." always stops the scan
    std::size_t last = n;
    while (!significant(w[last])) --last;
    // The backward scan halts at the point, which protects the zeros before it: "10000" with 2
    // decimals is "100.00" here and comes out as "100".
    if (w[last] == '.') {
        if (last == 0) return "0";
        --last;
    }
    // Every digit was zero. Returning before the sign is added keeps "00}" from becoming "-0".
    if (last < first) return "0";
    std::string result;
    result.reserve(last - first + 2);
    if (negative) result += '-';
    result.append(w + first, last - first + 1);
    return result;
}

int leading_int(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) value = value * 10 + (s[i] - '0');
    return negative ? -value : value;
}

std::string nonzero_or_empty(std::string_view text) {
    // One other character is enough, and the text then comes back uncut: "0050" stays "0050".
    for (char c : text)
        if (c != '0' && c != ' ' && c != '-') return std::string(text);
    return {};
}

std::string date_range(std::string_view from, std::string_view to) {
    std::string f = trim_both(from);
    std::string t = trim_both(to);
    // Only the first eight characters are compared, so eight zeros count as absent whatever
    // follows them, but a shorter run of zeros does not.
    auto absent = [](const std::string& s) { return s.empty() || s.compare(0, 8, "00000000") == 0; };
    // Without a start date the end date is dropped too.
    if (absent(f)) return {};
    f = cut_to(f, 8);
    if (absent(t)) return f;
    return f + "-" + t;
}

}  // namespace emc
