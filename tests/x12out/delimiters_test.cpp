// SPDX-License-Identifier: Apache-2.0
#include "x12out/delimiters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using x12out::decode_delimiter;
using x12out::Delimiters;
using x12out::read_delimiters;

struct CodeCase {
    std::string code;
    char expected;
};

TEST(DecodeDelimiter, OneCharacterTwoDigitAndDefaultForms) {
    const CodeCase cases[] = {
        {"~ ", '~'},                     // one character, blank after it
        {std::string("|\0", 2), '|'},    // one character, NUL after it
        {"|", '|'},                      // short field: the missing byte reads as NUL
        {"94", '^'},                     // decimal character code
        {"42", '*'},
        {"58", ':'},
        {" 9", '\t'},                    // leading blank, as a C conversion reads it
        {"+9", '\t'},                    // sign allowed
        {"9x", '\t'},                    // the conversion stops at the first non-digit
        {"  ", '#'},                     // two blanks keep the default
        {std::string("\0\0", 2), '#'},   // NUL first keeps the default
        {std::string("\0x", 2), '#'},
        {"", '#'},
        {"ab", '#'},                     // not a number: the default, never NUL
        {"00", '#'},                     // code 0 would be a NUL delimiter
        {"-5", '#'},                     // no character has a negative code
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(decode_delimiter(c.code, '#'), c.expected) << "code \"" << c.code << "\"";
    }
}

TEST(ReadDelimiters, FourCodesInOrderWithDefaults) {
    Delimiters d = read_delimiters("| 94:   ");
    EXPECT_EQ(d.element, '|');
    EXPECT_EQ(d.repetition, '^');
    EXPECT_EQ(d.component, ':');
    EXPECT_EQ(d.terminator, '~');  // two blanks keep the default

    d = read_delimiters("  3358~ ");
    EXPECT_EQ(d.element, '*');
    EXPECT_EQ(d.repetition, '!');
    EXPECT_EQ(d.component, ':');
    EXPECT_EQ(d.terminator, '~');

    // A header too short to hold all four codes: the missing ones keep their defaults.
    d = read_delimiters("| ");
    EXPECT_EQ(d.element, '|');
    EXPECT_EQ(d.repetition, '^');
    EXPECT_EQ(d.component, '>');
    EXPECT_EQ(d.terminator, '~');
}

TEST(ReadDelimiters, ReservedCharactersForTheReader) {
    Delimiters d;  // defaults
    EXPECT_EQ(d.reserved(false), "*>~");
    EXPECT_EQ(d.reserved(true), "*>~^");
}

}  // namespace
