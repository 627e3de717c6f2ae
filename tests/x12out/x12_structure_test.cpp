// SPDX-License-Identifier: Apache-2.0
#include "tests/support/x12_structure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::check_x12_structure;

// The padding matters: it brings the segment to 106 characters, with the first '*' at index 3, '>'
// at 104 and the terminator '~' at 105. Tests below index and cut the text by these places, so an
// edit here must keep the length.
const std::string kIsa =
    "ISA*00*          *00*          *ZZ*SUBMITTER01    *ZZ*RECEIVER01     *230209*1705*^*00501*000000001*0*P*>~";

// One interchange: two groups, the first with two transaction sets.
std::string valid_interchange() {
    // The counts agree with the segments around them. The first SE01 is 7: ST, BHT, four HL and
    // the SE itself. GE01 counts the sets of its group (2, then 1) and IEA01 the groups (2). The
    // cases below find these literals by text, so a change here must be repeated there.
    return kIsa +
           "GS*HC*SENDER*RECEIVER*20230209*1705*42001*X*005010X222A1~"
           "ST*837*000042001*005010X222A1~"
           "BHT*0019*00*000000001000042001*20230201*1200*CH~"
           "HL*1**20*1~"
           "HL*2*1*22*1~"
           "HL*3*2*23*0~"
           "HL*4*1*22*0~"
           "SE*7*000042001~"
           "ST*837*000042002*005010X222A1~"
           "HL*1**20*1~"
           "SE*3*000042002~"
           "GE*2*42001~"
           "GS*HC*SENDER*RECEIVER*20230209*1705*42002*X*005010X222A1~"
           "ST*837*000042003*005010X222A1~"
           "SE*2*000042003~"
           "GE*1*42002~"
           "IEA*2*000000001~";
}

// Changes the first occurrence only, so a pattern must be long enough to reach the intended
// segment. A pattern that is not found fails the test, but the text still comes back unchanged and
// the run goes on.
std::string replace(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A substring match in one problem is enough: further problems beside the expected one do not
// matter, and an empty list gives false.
bool mentions(const std::vector<std::string>& problems, const std::string& word) {
    for (const std::string& p : problems) {
        if (p.find(word) != std::string::npos) return true;
    }
    return false;
}

TEST(X12Structure, ValidInterchangesPass) {
    EXPECT_TRUE(check_x12_structure(valid_interchange()).empty())
        << testsupport::format_problems(check_x12_structure(valid_interchange()));
    // Two interchanges in one text.
    EXPECT_TRUE(testsupport::X12StructureOk(valid_interchange() + valid_interchange()));
    // Line ends after the terminators are accepted.
    std::string with_lines = valid_interchange();
    // The search resumes at + 3, past the '~' and the two characters just inserted. After the last
    // terminator that is the end of the text, and find returns npos.
    for (std::size_t at = with_lines.find('~'); at != std::string::npos; at = with_lines.find('~', at + 3)) {
        with_lines.insert(at + 1, "\r\n");
    }
    EXPECT_TRUE(testsupport::X12StructureOk(with_lines));
}

TEST(X12Structure, DelimitersComeFromTheIsa) {
    std::string text = valid_interchange();
    for (char& c : text) {
        if (c == '*') c = '|';
        else if (c == '~') c = '\n';
        else if (c == '>') c = ':';
    }
    EXPECT_TRUE(testsupport::X12StructureOk(text));
    // A text using other delimiters than its ISA declares is broken.
    std::string mixed = valid_interchange();
    // Index 105 holds the terminator of the ISA. Only this one changes, so the header declares '!'
    // while the later segments still end in '~'.
    mixed[105] = '!';
    EXPECT_FALSE(check_x12_structure(mixed).empty());
}

TEST(X12Structure, EachBrokenCountOrNumberIsReported) {
    struct Case {
        const char* name;
        std::string text;
        const char* expected;  // a word of the problem text
    };
    const std::string ok = valid_interchange();
    // Some patterns carry their neighbours to pin the place: "HL*1*" alone would hit the first
    // set, and "*1705*" without the '^' does not tell the ISA from the GS. substr(106) removes
    // exactly the ISA segment.
    const Case cases[] = {
        {"SE01", replace(ok, "SE*7*", "SE*6*"), "SE01"},
        {"SE01 not a number", replace(ok, "SE*7*", "SE*X*"), "SE01"},
        {"SE02", replace(ok, "SE*3*000042002", "SE*3*000042009"), "SE02"},
        {"GE01", replace(ok, "GE*2*42001", "GE*1*42001"), "GE01"},
        {"GE02", replace(ok, "GE*1*42002", "GE*1*42003"), "GE02"},
        {"IEA01", replace(ok, "IEA*2*", "IEA*3*"), "IEA01"},
        {"IEA02", replace(ok, "IEA*2*000000001", "IEA*2*000000002"), "IEA02"},
        {"HL01 gap", replace(ok, "HL*3*2*23*0~", "HL*5*2*23*0~"), "HL01"},
        {"HL02 unknown", replace(ok, "HL*3*2*23*0~", "HL*3*7*23*0~"), "HL02"},
        {"HL02 itself", replace(ok, "HL*3*2*23*0~", "HL*3*3*23*0~"), "HL02"},
        {"HL numbering restarts per set", replace(ok, "ST*837*000042002*005010X222A1~HL*1*", "ST*837*000042002*005010X222A1~HL*5*"), "HL01"},
        {"ISA06 short", replace(ok, "SUBMITTER01    *", "SUBMITTER01   *"), "106"},
        {"ISA too long", replace(ok, "*1705*^", "*17055*^"), "ISA10"},
        {"missing SE", replace(ok, "SE*2*000042003~", ""), "no SE"},
        {"missing GE", replace(ok, "GE*1*42002~", ""), "no GE"},
        {"missing IEA", replace(ok, "IEA*2*000000001~", ""), "no IEA"},
        {"unknown identifier", replace(ok, "BHT*0019", "BXT*0019"), "identifier 'BXT'"},
        {"element text as identifier", replace(ok, "BHT*0019*00*", "BHT*0019~00*"), "identifier '00'"},
        {"outside a set", replace(ok, "GE*2*42001~", "NTE*ADD*TEXT~GE*2*42001~"), "outside"},
        {"no terminator at the end", ok.substr(0, ok.size() - 1), "terminator"},
        {"empty segment", replace(ok, "SE*7*", "~SE*8*"), "empty segment"},
        {"no ISA", ok.substr(106), "ISA"},
        {"empty text", "", "ISA"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> problems = check_x12_structure(c.text);
        EXPECT_TRUE(mentions(problems, c.expected))
            << c.name << ":\n" << testsupport::format_problems(problems);
    }
}

TEST(X12Structure, ProblemTextsNameTheSegmentAndTheNumbers) {
    const auto problems = check_x12_structure(replace(valid_interchange(), "SE*7*", "SE*6*"));
    // ASSERT, because problems[0] is read next. The size also demands that one wrong count sets
    // off no second problem.
    ASSERT_EQ(problems.size(), 1u) << testsupport::format_problems(problems);
    // Segments count from the ISA as 1: ISA, GS, ST, BHT, four HL, then SE as 9.
    EXPECT_EQ(problems[0], "segment 9 (SE): SE01 is 6 but the transaction set has 7 segments");
}

}  // namespace
