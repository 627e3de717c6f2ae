// SPDX-License-Identifier: Apache-2.0
// The compiled-in code lists and the reading of a list text.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ack/code_lists.h"

namespace {

using ack::CodeList;
using ack::CodeLists;

// Looks up one sample code in each of seven lists of a default-constructed CodeLists and expects
// its exact wording, then feeds small texts to the static Parse to pin down which lines it accepts
// and how it reports a bad one.
TEST(CodeLists, EveryListIsCompiledInWithItsMeanings) {
    const CodeLists lists;
    struct Case {
        CodeList list;
        const char* code;
        const char* meaning;
    };
    for (const Case& c : {
             Case{CodeList::InterchangeStatus, "R", "The Transmitted Interchange Control Structure Header and Trailer "
                                                    "are Rejected Because of Errors."},
             Case{CodeList::InterchangeNote, "031", "Invalid Grade of Service Code"},
             Case{CodeList::SegmentError, "I9", "Implementation Dependent \"Not Used\" Segment Present"},
             Case{CodeList::ElementError, "I12", "Implementation Pattern Match Failure"},
             Case{CodeList::Status, "P", "Partially Accepted, At Least One Transaction Set Was Rejected"},
             Case{CodeList::SetError, "23", "Transaction Set Control Number Not Unique within the Functional Group"},
             Case{CodeList::GroupError, "19", "Functional Group Control Number not Unique within Interchange"},
         }) {
        EXPECT_EQ(lists.Describe(c.list, c.code), c.meaning) << c.code;
    }
    // A code absent from its list gives a null pointer from Find, while Describe answers with the
    // fixed kUnknownCode text.
    EXPECT_EQ(lists.Find(CodeList::ElementError, "11"), nullptr);
    EXPECT_EQ(lists.Describe(CodeList::SegmentError, "99"), ack::kUnknownCode);
}

TEST(CodeLists, ABadListLineIsNamed) {
    // The comment line and the empty line add no entry, and CR LF and bare LF endings may be
    // mixed, so only A and B count.
    EXPECT_EQ(CodeLists::Parse("x", "# comment\r\nA\tOne\r\n\r\nB\tTwo\n").size(), 2u);
    // In order: no tab, empty code, empty meaning, and a code listed twice.
    for (const char* text : {"A One\n", "\tOne\n", "A\t\n", "A\tOne\nA\tTwo\n"}) {
        EXPECT_THROW(CodeLists::Parse("x", text), std::invalid_argument) << text;
    }
    try {
        CodeLists::Parse("segment_error", "1\tOne\n2 Two\n");
    } catch (const std::invalid_argument& e) {
        // The message adds .tsv to the name given to Parse and counts lines from 1; here the
        // second has a space instead of a tab.
        EXPECT_STREQ(e.what(), "segment_error.tsv line 2: expected code, tab, meaning");
    }
}

}  // namespace
