// SPDX-License-Identifier: Apache-2.0
#include "tests/support/x12_text.h"

#include <utility>

#include "tests/support/x12_guide.h"
#include "tests/support/x12_structure.h"

namespace testsupport {

// Text after the last terminator is dropped, and two terminators in a row give an empty segment.
// Line ends are kept, so strip them first if the text has one segment per line.
std::vector<std::string> split_segments(const std::string& x12, char terminator) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    for (std::size_t end; (end = x12.find(terminator, start)) != std::string::npos; start = end + 1) {
        segments.push_back(x12.substr(start, end - start));
    }
    return segments;
}

// Assumes '*' as the element separator. Without one, find gives npos and the whole segment is
// returned.
std::string segment_id(const std::string& segment) { return segment.substr(0, segment.find('*')); }

std::string segments_per_line(const std::string& x12, char terminator) {
    std::string out;
    out.reserve(x12.size() + x12.size() / 20);
    for (char c : x12) {
        out += c;
        if (c == terminator) out += '\n';
    }
    return out;
}

// Removes every CR and LF, not only those that follow a terminator.
std::string strip_line_ends(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\n' && c != '\r') out += c;
    }
    return out;
}

// Structure problems come first; the prefix "guide: " marks those from the other checker.
std::string structure_problems(const std::string& x12) {
    std::vector<std::string> problems = check_x12_structure(x12);
    GuideRules rules;
    rules.nine_digit_postal_codes = false;  // test inputs often give five digits
    for (std::string& p : check_837_guide(x12, rules)) problems.push_back("guide: " + std::move(p));
    return format_problems(problems);
}

}  // namespace testsupport
