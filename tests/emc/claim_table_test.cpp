// SPDX-License-Identifier: Apache-2.0
// Professional claim table: reading claim groups, record numbers, links,
// selectors and the failures of the reader.
#include "emc/claim_table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "emc/fatal_error.h"
#include "tests/emc/fatal_capture.h"
#include "tests/emc/record_builder.h"

namespace {

using namespace emc;
using emctest::file_of;
using emctest::read_failure;
using emctest::prof;
using emctest::raw;

ClaimTable prof_table() { return ClaimTable(emctest::uniform_spec(Dialect::Professional)); }

TEST(ProfessionalReader, GroupsClaimsAndNumbersRecords) {
    const std::string text = file_of({
        prof("AA0", {{2, "SUBMITTER"}}), prof("AA1"), prof("BA0", {{2, "PROVIDER"}}), prof("BA1"),
        prof("CA0", {{2, "CLAIM1"}}), prof("DA0"), prof("FA0", {{2, "LINE1"}}), prof("FA0", {{2, "LINE2"}}),
        prof("CA0", {{2, "CLAIM2"}}), prof("DA0"), prof("FA0", {{2, "LINE3"}}), prof("YA0"), prof("ZA0"),
    });
    ClaimTable t = prof_table();
    std::istringstream in(text);

    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_EQ(t.first(rt::CA0), 5);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(t.type_of(r), r - 1) << r;  // AA0 AA1 BA0 BA1
    EXPECT_EQ(t.field(rt::CA0, 2), "CLAIM1");
    EXPECT_EQ(t.count(rt::FA0), 2);
    EXPECT_EQ(t.field(rt::FA0, 2, kLast), "LINE2");
    // The stream waits at the second claim header.
    EXPECT_EQ(static_cast<std::size_t>(in.tellg()), text.find("CA0CLAIM2"));

    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_EQ(t.first(rt::CA0), 5);  // stored from the same record number
    EXPECT_EQ(t.count(rt::CA0), 1);
    EXPECT_EQ(t.field(rt::CA0, 2), "CLAIM2");
    EXPECT_EQ(t.count(rt::FA0), 1);
    EXPECT_EQ(t.field(rt::FA0, 2), "LINE3");
    EXPECT_EQ(t.count(rt::YA0), 1);  // trailers stay with the claim they follow
    EXPECT_EQ(t.count(rt::ZA0), 1);
    EXPECT_EQ(t.field(rt::AA0, 2), "SUBMITTER");
    EXPECT_EQ(t.field(rt::BA0, 2), "PROVIDER");
    EXPECT_EQ(t.last(rt::ZA0), 9);

    EXPECT_EQ(t.read_EMC_claim(in), -1);
    EXPECT_EQ(t.read_EMC_claim(in), -1);
}

TEST(ProfessionalReader, HeaderOnlyFileHasNoClaim) {
    ClaimTable t = prof_table();
    EXPECT_EQ(emctest::count_claims(t, file_of({prof("AA0"), prof("BA0"), prof("YA0"), prof("ZA0")})), 0);
}

TEST(ProfessionalReader, ChildRecordsSelectThroughTheirParent) {
    ClaimTable t = prof_table();
    std::istringstream in(file_of({
        prof("AA0"), prof("BA0"), prof("CA0"),
        prof("DA0", {{2, "PAYER1"}}), prof("DAM", {{2, "CODE1"}}),
        prof("DA0", {{2, "PAYER2"}}), prof("DA1", {{2, "UNDER2"}}),
        prof("FA0"), prof("FB0", {{2, "FB-A"}}), prof("FA0"), prof("FB0", {{2, "FB-B"}}),
    }));
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    const int da0_1 = t.first(rt::DA0), da0_2 = t.last(rt::DA0);

    std::string out = "stale";
    EXPECT_EQ(t.get_EMC_field(rt::DA1, kFirst, 2, out), 0);  // the first DA0 has no DA1
    EXPECT_EQ(out, "");
    EXPECT_EQ(t.current(rt::DA0), da0_1);
    const int da1 = t.get_EMC_field(rt::DA1, kLast, 2, out);
    EXPECT_EQ(out, "UNDER2");
    EXPECT_EQ(t.EMC_parent(da1), da0_2);
    EXPECT_EQ(t.current(rt::DA0), da0_2);
    EXPECT_EQ(t.current(rt::DA1), da1);

    // DAM is a child for storage but is selected directly.
    EXPECT_EQ(t.field(rt::DAM, 2, kFirst), "CODE1");
    EXPECT_EQ(t.EMC_parent(t.first(rt::DAM)), da0_1);

    EXPECT_EQ(t.field(rt::FB0, 2, kFirst), "FB-A");
    EXPECT_EQ(t.field(rt::FB0, 2, kNext), "FB-B");
    EXPECT_EQ(t.field(rt::FB0, 2, kNext), "");
}

TEST(ProfessionalReader, Selectors) {
    ClaimTable t = prof_table();
    std::istringstream in(file_of({prof("AA0"), prof("BA0"), prof("CA0"), prof("DA0", {{2, "ONE"}}),
                                   prof("DA0", {{2, "TWO"}}), prof("DA0", {{2, "THREE"}})}));
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_EQ(t.select_EMC_record(rt::DA0, kCurrent), 4);  // the first record becomes current
    EXPECT_EQ(t.select_EMC_record(rt::DA0, kNext), 5);
    EXPECT_EQ(t.select_EMC_record(rt::DA0, kNext), 6);
    EXPECT_EQ(t.select_EMC_record(rt::DA0, kNext), 0);
    EXPECT_EQ(t.select_EMC_record(rt::DA0, kPrevious), 0);  // no current record
    EXPECT_EQ(t.select_EMC_record(rt::DA0, kLast), 6);
    EXPECT_EQ(t.select_EMC_record(rt::DA0, kPrevious), 5);
    std::string out;
    EXPECT_EQ(t.get_EMC_field(rt::DA0, 4, 2, out), 4);  // a record number
    EXPECT_EQ(out, "ONE");
    EXPECT_EQ(t.get_EMC_field(rt::DA0, 3, 2, out), 0);  // record 3 is the CA0
    EXPECT_EQ(out, "");
    EXPECT_EQ(t.select_EMC_record(rt::DA0, kFirst), 4);
    EXPECT_EQ(t.select_EMC_record(rt::DA0, -5), 0);  // not a selector; cursor stays
    EXPECT_EQ(t.current(rt::DA0), 4);
    EXPECT_EQ(t.field(rt::CA1, 2, kFirst), "");  // a type without records
}

TEST(ProfessionalReader, ShortLineFieldsReadAsThePartPresent) {
    ClaimTable t = prof_table();
    std::istringstream in(file_of({prof("AA0"), prof("BA0"), "CA0ABCDE", "DA0AB   "}));
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_EQ(t.field(rt::CA0, 2), "ABCDE");
    EXPECT_EQ(t.field(rt::CA0, 3), "");
    EXPECT_EQ(t.field(rt::DA0, 2), "AB");  // trailing blanks removed
    EXPECT_EQ(t.field(rt::CA0, 97), "");   // described, but far beyond the end
}

// Trailing blanks go, whatever their number and however the text lines up
// with eight-byte words (fields of 40, 5 and 1 characters, right after the
// record identifier and further in); blanks inside the text stay.
TEST(ProfessionalReader, FieldsLoseTheirTrailingBlanksOnly) {
    for (const int start : {3, 20}) {
        for (const int width : {40, 5, 1}) {
            EmcSpec spec = emctest::uniform_spec(Dialect::Professional);
            spec.set_field(rt::CA0, 2, {start, width, 'X'});
            for (const std::string text : {"", "A", "AB C", "ABCD", "ABCDEFG", "ABCDEFGH", "ABCDEFGHI", "A      B",
                                           " A", "    X", "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 ABC"}) {
                std::string padded = text.substr(0, static_cast<std::size_t>(width));
                padded.resize(static_cast<std::size_t>(width), ' ');
                std::string line = "CA0" + std::string(60, 'Z');
                line.replace(static_cast<std::size_t>(start), padded.size(), padded);
                ClaimTable t(spec);
                std::istringstream in(file_of({prof("AA0"), prof("BA0"), line, prof("DA0")}));
                ASSERT_EQ(t.read_EMC_claim(in), 0);
                std::string expected = padded;
                while (!expected.empty() && expected.back() == ' ') expected.pop_back();
                EXPECT_EQ(t.field(rt::CA0, 2), expected) << '"' << text << "\" at " << start << " width " << width;
            }
        }
    }
}

TEST(ProfessionalReader, LineEndsAreRemovedWhateverTheirForm) {
    for (const char* eol : {"\r\n", "\n"}) {
        for (bool final_eol : {true, false}) {
            std::string text = file_of({prof("AA0"), prof("BA0"), prof("CA0", {{2, "LASTCHAR:Z"}}),
                                        prof("DA0", {{2, "ENDS WITH9"}})},
                                       eol);
            if (!final_eol) text.resize(text.size() - std::string_view(eol).size());
            ClaimTable t = prof_table();
            std::istringstream in(text);
            ASSERT_EQ(t.read_EMC_claim(in), 0);
            EXPECT_EQ(t.field(rt::CA0, 2), "LASTCHAR:Z") << eol;
            EXPECT_EQ(t.field(rt::DA0, 2), "ENDS WITH9") << eol << final_eol;
            EXPECT_EQ(t.EMC_record_text(t.first(rt::DA0)), prof("DA0", {{2, "ENDS WITH9"}}));
            EXPECT_EQ(t.read_EMC_claim(in), -1);
        }
    }
}

// A last line without a line end, read after the unread bytes were moved to
// the front of the reader's buffer over part of themselves: the line comes
// out as it stands in the file.
TEST(ProfessionalReader, LastLineWithoutLineEndAfterARefill) {
    // Lines of 100 bytes: the one starting at 65,500 crosses the first 64 KB
    // read, so the buffer starts with it when the last line is reached.
    std::vector<std::string> lines{prof("AA0"), prof("BA0"), prof("CA0", {{2, "CLAIM"}})};
    for (auto& line : lines) line.resize(99, ' ');
    while (lines.size() < 656) lines.push_back(prof("DA0") + std::string(96, 'x'));
    std::string last = "ZA0";
    for (int i = 0; last.size() < 500; ++i) last += static_cast<char>('0' + i % 10);
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    ASSERT_EQ(text.size(), 65600u);
    text += last;

    for (const bool sole : {false, true}) {
        ClaimTable t = prof_table();
        t.set_sole_reader(sole);
        std::istringstream in(text);
        ASSERT_EQ(t.read_EMC_claim(in), 0);
        EXPECT_EQ(t.count(rt::DA0), 653);
        EXPECT_EQ(t.EMC_record_text(t.last(rt::ZA0)), last);
        EXPECT_EQ(t.read_EMC_claim(in), -1);
    }
}

TEST(ProfessionalReader, LineLimitIs994Characters) {
    for (const char* eol : {"\r\n", "\n"}) {
        std::string longest = "CA0" + std::string(991, 'X');
        ClaimTable ok = prof_table();
        std::istringstream in(file_of({prof("AA0"), prof("BA0"), longest}, eol));
        ASSERT_EQ(ok.read_EMC_claim(in), 0);
        EXPECT_EQ(ok.EMC_record_text(3), longest);

        ClaimTable t = prof_table();
        auto e = read_failure(t, file_of({prof("AA0"), prof("BA0"), longest + "X"}, eol));
        EXPECT_EQ(e.exit_code(), 18);
        EXPECT_EQ(e.message(), "\n\n Input Record Length Overrun on ID CA0\n Program Terminated");
    }
    ClaimTable t = prof_table();  // a last line without line end counts the same
    EXPECT_EQ(read_failure(t, file_of({prof("AA0"), prof("BA0")}) + "CA0" + std::string(992, 'X')).exit_code(), 18);
    ClaimTable huge = prof_table();
    EXPECT_EQ(read_failure(huge, "AA0" + std::string(100000, 'X')).exit_code(), 18);
}

TEST(ProfessionalReader, TableHoldsAtMost2999Records) {
    std::vector<std::string> lines{prof("AA0"), prof("BA0"), prof("CA0")};
    lines.resize(2999, prof("DA0"));
    ClaimTable ok = prof_table();
    std::istringstream in(file_of(lines));
    ASSERT_EQ(ok.read_EMC_claim(in), 0);
    EXPECT_EQ(ok.last(rt::DA0), 2999);

    lines.push_back(prof("DA0"));
    ClaimTable t = prof_table();
    auto e = read_failure(t, file_of(lines));
    EXPECT_EQ(e.exit_code(), 16);
    EXPECT_EQ(e.message(), "\n\n  EMC Claim Table Overflow\n  Program Terminated\n\n");
}

TEST(ProfessionalReader, BadIdentifiers) {
    struct Case {
        std::string line;
        int code;
        std::string message;
    };
    const std::string blank = "\n\n Blank Record ID on Input File\n Program Terminated";
    for (const Case& c : {Case{"   ABC", 20, blank}, Case{"", 20, blank}, Case{"  ", 20, blank},
                          Case{"AB", 12, "\n\n Unsupported EMC Record Type: AB\n Program Terminated"},
                          Case{"QQ0XYZ", 12, "\n\n Unsupported EMC Record Type: QQ0\n Program Terminated"},
                          Case{"aa0", 12, "\n\n Unsupported EMC Record Type: aa0\n Program Terminated"}}) {
        ClaimTable t = prof_table();
        auto e = read_failure(t, file_of({prof("AA0"), prof("BA0"), prof("CA0"), c.line}));
        EXPECT_EQ(e.exit_code(), c.code) << "\"" << c.line << "\"";
        EXPECT_EQ(e.message(), c.message);
    }
}

TEST(ProfessionalReader, DelimitersInTheInputBecomeBlanks) {
    ClaimTable t = prof_table();
    t.set_blanked_characters("*>~");
    std::istringstream in(file_of({prof("AA0"), prof("BA0"), prof("CA0", {{2, "O~NEIL*J>R"}, {3, "^:"}})}));
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_EQ(t.field(rt::CA0, 2), "O NEIL J R");
    EXPECT_EQ(t.field(rt::CA0, 3), "^:");  // the repetition separator is kept in professional files
}

TEST(ProfessionalReader, ClearedFieldReadsEmpty) {
    EmcSpec spec = emctest::uniform_spec(Dialect::Professional);
    spec.set_field(rt::AA0, 47, {98, 5, 'X'});
    spec.set_field(rt::AA0, 48, {100, 1, 'X'});
    spec.set_field(rt::AA0, 49, {100, 5, 'X'});
    ClaimTable t(spec);
    std::istringstream in(file_of({raw("AA0", {{3, "SUBMITTER"}, {98, "ABY12"}}), prof("BA0"), prof("CA0"),
                                   prof("CA0")}));
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_EQ(t.field(rt::AA0, 48), "Y");
    t.clear_EMC_field();
    EXPECT_EQ(t.field(rt::AA0, 48), "");
    EXPECT_EQ(t.field(rt::AA0, 49), "");    // starts at the same place
    EXPECT_EQ(t.field(rt::AA0, 47), "AB");  // stops at the cleared character
    EXPECT_EQ(t.field(rt::AA0, 2), "SUBMITTER");
    // The header stays cleared for the next claim of the file.
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_EQ(t.field(rt::AA0, 48), "");
    // Nothing read: nothing cleared.
    std::string out;
    t.get_EMC_field(rt::CB0, kFirst, 2, out);
    t.clear_EMC_field();
    EXPECT_EQ(t.field(rt::AA0, 2), "SUBMITTER");
}

TEST(ProfessionalReader, NextNonblankSearch) {
    ClaimTable t = prof_table();
    std::istringstream in(file_of({prof("AA0"), prof("BA0"), prof("CA0"),
                                   prof("FA0"), prof("FB0", {{3, "A"}}),
                                   prof("FA0"), prof("FB0", {{2, "FILLED"}}),
                                   prof("FA0"), prof("FB0", {{2, "C"}})}));
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    const int fb0_b = t.next_of(t.first(rt::FB0)), fb0_c = t.last(rt::FB0);
    const int fa0_2 = t.next_of(t.first(rt::FA0));

    t.select_EMC_record(rt::FA0, kFirst);
    std::string out;
    EXPECT_EQ(t.next_EMC_nonblank(rt::FB0, kFirst, 2, out), fb0_b);
    EXPECT_EQ(out, "FILLED");
    EXPECT_EQ(t.current(rt::FB0), fb0_b);
    EXPECT_EQ(t.current(rt::FA0), fa0_2);  // the line of the record found
    // Any other selector starts at the current record itself.
    EXPECT_EQ(t.next_EMC_nonblank(rt::FB0, kNext, 2, out), fb0_b);
    // A cleared field counts as blank: the search goes on.
    t.clear_EMC_field();
    EXPECT_EQ(t.next_EMC_nonblank(rt::FB0, kFirst, 2, out), fb0_c);
    EXPECT_EQ(out, "C");
    // Nothing filled.
    EXPECT_EQ(t.next_EMC_nonblank(rt::FB0, kFirst, 4, out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(t.next_EMC_nonblank(rt::GA0, kFirst, 2, out), 0);
}

TEST(ProfessionalReader, ProviderChangedComparesBatchRecords) {
    const std::string ba0 = raw("BA0", {{3, "PROVIDER A"}, {46, "TAXONOMY"}, {400, "X"}});
    const std::string ba1 = raw("BA1", {{40, "1 MAIN ST"}, {330, "CITY"}});
    auto claims = [](std::vector<std::string> v) {
        v.push_back(prof("CA0"));
        v.push_back(prof("DA0"));
        v.push_back(prof("CA0"));
        v.push_back(prof("DA0"));
        return v;
    };
    std::vector<std::string> lines{prof("AA0"), prof("AA1")};
    auto add = [&](std::vector<std::string> batch) {
        for (auto& l : claims(batch)) lines.push_back(l);
    };
    add({ba0, ba1});                                                       // batch 1
    add({ba0, ba1});                                                       // same provider
    add({raw("BA0", {{3, "PROVIDER B"}, {46, "TAXONOMY"}, {400, "X"}}), ba1});  // new name
    add({raw("BA0", {{3, "PROVIDER B"}, {20, "OTHER"}, {46, "TAXONOMY"}, {400, "X"}}), ba1});  // outside the ranges
    add({raw("BA0", {{3, "PROVIDER B"}, {20, "OTHER"}, {46, "TAXONOMY"}, {400, "X"}}),
         raw("BA1", {{40, "2 MAIN ST"}, {330, "CITY"}})});  // new address

    ClaimTable t = prof_table();
    std::istringstream in(file_of(lines));
    const bool expected[] = {false, false, false, false, true, false, false, false, true, false};
    for (int claim = 0; claim < 10; ++claim) {
        ASSERT_EQ(t.read_EMC_claim(in), 0);
        EXPECT_EQ(t.ProviderChanged, expected[claim]) << "claim " << claim;
        EXPECT_EQ(t.first(rt::BA0), 3);
        EXPECT_EQ(t.first(rt::CA0), 5);
    }
    EXPECT_EQ(t.read_EMC_claim(in), -1);
}

TEST(ProfessionalReader, LongerSecondHeaderGroupKeepsItsRecords) {
    ClaimTable t = prof_table();
    std::istringstream in(file_of({prof("AA0", {{2, "FILE1"}}), prof("BA0", {{2, "B1"}}), prof("CA0"),
                                   prof("AA0", {{2, "FILE2"}}), prof("AA1", {{2, "CONTACT1"}}),
                                   prof("AA1", {{2, "CONTACT2"}}), prof("BA0", {{2, "B2"}}), prof("CA0"),
                                   prof("CA0")}));
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_EQ(t.field(rt::AA0, 2), "FILE2");
    EXPECT_EQ(t.count(rt::AA1), 2);
    EXPECT_EQ(t.field(rt::AA1, 2, kFirst), "CONTACT1");
    EXPECT_EQ(t.field(rt::AA1, 2, kNext), "CONTACT2");
    EXPECT_EQ(t.field(rt::BA0, 2), "B2");
    EXPECT_EQ(t.type_of(t.first(rt::AA1)), rt::AA1);
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_EQ(t.field(rt::AA1, 2, kLast), "CONTACT2");
    EXPECT_EQ(t.read_EMC_claim(in), -1);
}

// A stream that reads a text but cannot tell or set its position, as a pipe.
class UnseekableBuffer : public std::streambuf {
public:
    explicit UnseekableBuffer(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

private:
    std::string text_;
};

// Many claim groups of lines of every length, so that lines and groups
// cross the reader's blocks everywhere: every group comes out whole, the
// stream waits at the next group's first record, and a stream that cannot
// seek reads the same, as does a table that alone reads its stream (past
// the first megabyte it takes the lines from its line feed).
TEST(ProfessionalReader, LargeFilesReadGroupByGroup) {
    std::vector<std::string> lines{prof("AA0"), prof("BA0", {{2, "PROVIDER"}})};
    // Fields 2 and 3, then `extra` characters more.
    auto line_of = [](std::string line, int extra) {
        line.resize(23, ' ');
        return line + std::string(static_cast<std::size_t>(extra), 'X');
    };
    const int claims = 1500;
    for (int c = 0; c < claims; ++c) {
        lines.push_back(line_of(prof("CA0", {{2, "CLAIM" + std::to_string(c)}}), c % 900));
        for (int d = 0; d <= c % 4; ++d)
            lines.push_back(line_of(prof("DA0", {{2, std::to_string(d)}}), (c * 7 + d * 131) % 970));
    }
    lines.push_back(prof("YA0"));
    lines.push_back(prof("ZA0"));
    const std::string text = file_of(lines, "\n");
    ASSERT_GT(text.size(), 2u * 1024 * 1024);

    ClaimTable t = prof_table();
    std::istringstream in(text);
    UnseekableBuffer pipe_buffer(text);
    std::istream pipe(&pipe_buffer);
    ClaimTable piped = prof_table();
    std::istringstream sole_in(text);
    ClaimTable sole = prof_table();
    sole.set_sole_reader(true);
    std::size_t search_from = text.find("\nCA0");  // the first group's header
    for (int c = 0; c < claims; ++c) {
        const std::string id = "CLAIM" + std::to_string(c);
        for (ClaimTable* table : {&t, &piped, &sole}) {
            std::istream& stream = table == &t ? static_cast<std::istream&>(in) : table == &piped ? pipe : sole_in;
            ASSERT_EQ(table->read_EMC_claim(stream), 0) << c;
            ASSERT_EQ(table->field(rt::CA0, 2), id);
            ASSERT_EQ(table->count(rt::DA0), c % 4 + 1) << c;
            EXPECT_EQ(table->field_view(rt::DA0, 2, kLast), std::to_string(c % 4));
            EXPECT_EQ(table->field(rt::BA0, 2), "PROVIDER");
        }
        // The first megabyte is read by the table itself.
        if (c == 0) {
            EXPECT_FALSE(sole.fed());
        }
        search_from = text.find("\nCA0", search_from + 1);
        if (c + 1 < claims) {
            ASSERT_EQ(static_cast<std::size_t>(in.tellg()), search_from + 1) << c;
        }
    }
    EXPECT_EQ(t.count(rt::ZA0), 1);
    EXPECT_EQ(t.read_EMC_claim(in), -1);
    EXPECT_EQ(piped.read_EMC_claim(pipe), -1);
    EXPECT_EQ(sole.count(rt::ZA0), 1);
    EXPECT_EQ(sole.read_EMC_claim(sole_in), -1);
    EXPECT_EQ(sole.read_EMC_claim(sole_in), -1);
    // Only the sole reader handed the rest to its line feed.
    EXPECT_TRUE(sole.fed());
    EXPECT_FALSE(t.fed());
    EXPECT_FALSE(piped.fed());
}

// The table goes on where the stream stands when the caller moved it, or
// hands it another stream.
TEST(ProfessionalReader, MovedOrOtherStreamsAreReadFromWhereTheyStand) {
    const std::string text = file_of({prof("AA0"), prof("BA0"), prof("CA0", {{2, "ONE"}}),
                                      prof("CA0", {{2, "TWO"}}), prof("CA0", {{2, "THREE"}})});
    ClaimTable t = prof_table();
    std::istringstream in(text);
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_EQ(t.field(rt::CA0, 2), "ONE");
    in.seekg(static_cast<std::streamoff>(text.find("CA0THREE")));
    ASSERT_EQ(t.read_EMC_claim(in), 0);
    EXPECT_EQ(t.field(rt::CA0, 2), "THREE");

    std::istringstream other(file_of({prof("AA0"), prof("BA0"), prof("CA0", {{2, "OTHER"}})}));
    ASSERT_EQ(t.read_EMC_claim(other), 0);
    EXPECT_EQ(t.field(rt::CA0, 2), "OTHER");
    EXPECT_EQ(t.read_EMC_claim(other), -1);
}

}  // namespace
