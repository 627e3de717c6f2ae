// SPDX-License-Identifier: Apache-2.0
// A structure checker for X12 interchanges, for tests of any writer and for
// the converter fuzz targets (no test framework here): the ISA with its
// declared delimiters, envelope nesting, trailer counts and control numbers,
// segment identifiers, and HL numbering inside each transaction set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Checks one X12 text (one or more interchanges). Returns readable problem
// descriptions, in the order found; empty when the structure is sound:
// - each ISA is exactly 106 characters with its terminator, its elements have
//   their fixed widths; the element separator is ISA[3], the component
//   separator ISA[104] and the segment terminator ISA[105];
// - ISA/GS/ST open and IEA/GE/SE close in proper nesting;
// - every segment begins with a segment identifier of the transaction sets
//   this system writes or reads (837, 277, 999, 997, TA1 and the envelope);
// - SE01 is the number of segments from ST to SE, SE02 equals ST02;
// - GE01 is the number of ST in the group, GE02 equals GS06;
// - IEA01 is the number of GS in the interchange, IEA02 equals ISA13;
// - HL01 runs 1, 2, 3 ... within each transaction set and HL02 is empty or an
//   earlier HL01 of the same set.
// Line ends (CR, LF) directly after a segment terminator are accepted.
std::vector<std::string> check_x12_structure(std::string_view text);

// The problems one per line (empty text when there are none).
std::string format_problems(const std::vector<std::string>& problems);

}  // namespace testsupport
