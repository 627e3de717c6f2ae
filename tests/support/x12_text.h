// SPDX-License-Identifier: Apache-2.0
// Reading X12 output in tests: segments split at the terminator, one segment
// per line for expected files, and the structure checker's verdict.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The segments of an X12 text, without their terminators.
std::vector<std::string> split_segments(const std::string& x12, char terminator = '~');
// The identifier of a segment: "CLM" of "CLM*A1*100".
std::string segment_id(const std::string& segment);
// One segment per line ("~\n" after each terminator), for expected files that
// can be read and diffed; expected files are stored that way and compared
// after removing the line ends (strip_line_ends).
std::string segments_per_line(const std::string& x12, char terminator = '~');
std::string strip_line_ends(const std::string& text);

// Structure problems of an interchange and the implementation-guide problems
// of its 837 transaction sets (empty when sound), via the checkers of
// tests/support; the nine-digit postal code rule is left out, as the test
// inputs often give five digits.
std::string structure_problems(const std::string& x12);

}  // namespace testsupport
