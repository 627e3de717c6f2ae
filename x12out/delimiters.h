// SPDX-License-Identifier: Apache-2.0
// The four X12 delimiters of an output interchange and how the EMC header
// record gives them (four two-character codes).
#pragma once

#include <string>
#include <string_view>

namespace x12out {

struct Delimiters {
    char element = '*';      // after the segment identifier and every element
    char repetition = '^';   // ISA11 of a 005010 interchange
    char component = '>';    // inside composite elements, and ISA16
    char terminator = '~';   // after every segment

    // The element separator, component separator and segment terminator, and
    // with_repetition adds the repetition separator: the characters the EMC
    // reader blanks in its input.
    std::string reserved(bool with_repetition) const;
};

// One two-character code: NUL first character or two blanks keep the
// default; a second character NUL or blank gives the first character;
// otherwise the two characters are a decimal character code ("94" is '^'),
// read with leading blanks and a sign as a C integer conversion reads them.
// A code that is not a number, or that gives 0 or a negative code, keeps the
// default (a NUL delimiter would corrupt the output).
char decode_delimiter(std::string_view code, char default_value);

// Four codes back to back (8 characters, fewer when the record is short), in
// the order element, repetition, component, terminator.
Delimiters read_delimiters(std::string_view codes);

}  // namespace x12out
