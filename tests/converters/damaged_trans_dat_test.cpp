// SPDX-License-Identifier: Apache-2.0
// A damaged TRANS.DAT, record specification or run never leaves as a
// good-looking 837: both converters, run as a user runs them, on damaged
// copies of the bundled examples (partial copies, resumed transfers, records
// deleted or moved by hand, trailers that disagree, bad delimiters and
// values, an output that is an input, a second run at the same time). Each
// damage ends with its exit code and exact message and leaves no complete
// interchange; what a valid file may carry after its trailer converts as the
// file alone does.
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emc/claim_table.h"
#include "emc/emc_spec.h"
#include "emc/fatal_error.h"
#include "inst/driver.h"
#include "platform/clock.h"
#include "prof/driver.h"
#include "tests/support/test_files.h"
#include "tests/support/x12_structure.h"

namespace {

using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

enum class Program { Professional, Institutional };

struct ProgramFiles {
    const char* binary;
    const char* example;  // under examples/
    const char* spec;     // under data/
};

ProgramFiles files_of(Program p) {
    return p == Program::Professional ? ProgramFiles{CLMPROF_PATH, "professional", "emcsp301.dat"}
                                      : ProgramFiles{CLMINST_PATH, "institutional", "emcspc60.dat"};
}

// The input of a run: TRANS.DAT and the record specification, as bytes.
struct Inputs {
    std::string trans;
    std::string spec;
};

Inputs example_inputs(Program p) {
    const ProgramFiles f = files_of(p);
    return {read_file(std::string(EXAMPLES_DIR) + "/" + f.example + "/TRANS.DAT"),
            read_file(std::string(SOURCE_DATA_DIR) + "/" + f.spec)};
}

struct ProgramRun {
    int exit_code;
    std::string error;
    std::string output;
};

ProgramRun run_in(Program p, const TempDir& dir) {
    const int code = testsupport::run_in(dir.path(), std::string("'") + files_of(p).binary + "' 2>stderr.txt");
    std::string output;
    if (std::filesystem::is_regular_file(dir / "ANSI837.DAT")) output = read_file(dir / "ANSI837.DAT");
    return {code, read_file(dir / "stderr.txt"), output};
}

ProgramRun convert(Program p, const Inputs& in) {
    TempDir dir;
    write_file(dir / "TRANS.DAT", in.trans);
    write_file(dir / files_of(p).spec, in.spec);
    return run_in(p, dir);
}

// Record lines (CR LF removed) and back.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}
std::string bytes_of(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& l : lines) bytes += l + "\r\n";
    return bytes;
}

// Edits of the example's lines, numbered from 1 as the messages count them.
using Edit = std::function<void(std::vector<std::string>&)>;
Edit remove_line(std::size_t n) {
    return [n](std::vector<std::string>& l) { l.erase(l.begin() + static_cast<long>(n - 1)); };
}
Edit copy_line_before(std::size_t from, std::size_t before) {
    return [from, before](std::vector<std::string>& l) {
        const std::string copy = l[from - 1];
        l.insert(l.begin() + static_cast<long>(before - 1), copy);
    };
}
Edit overwrite(std::size_t n, std::size_t offset, std::string text) {
    return [n, offset, text](std::vector<std::string>& l) { l[n - 1].replace(offset, text.size(), text); };
}

// The ISA and GS dates and times (and the institutional BHT's) come from
// the clock: blanked for comparing two runs.
std::string without_clock(const std::string& x12) {
    std::string out;
    std::size_t pos = 0;
    while (pos < x12.size()) {
        std::size_t end = x12.find('~', pos);
        if (end == std::string::npos) end = x12.size() - 1;
        std::string segment = x12.substr(pos, end + 1 - pos);
        const bool isa = segment.rfind("ISA*", 0) == 0, gs = segment.rfind("GS*", 0) == 0,
                   bht = segment.rfind("BHT*", 0) == 0;
        if (isa || gs || bht) {
            std::vector<std::string> e;
            std::size_t s = 0, star;
            while ((star = segment.find('*', s)) != std::string::npos) {
                e.push_back(segment.substr(s, star - s));
                s = star + 1;
            }
            e.push_back(segment.substr(s));
            for (std::size_t i : isa ? std::vector<std::size_t>{9, 10} : std::vector<std::size_t>{4, 5})  // GS, BHT
                if (i < e.size()) e[i] = "";
            segment.clear();
            for (std::size_t i = 0; i < e.size(); ++i) segment += (i ? "*" : "") + e[i];
        }
        out += segment;
        pos = end + 1;
    }
    return out;
}

const char* kProfTrailerMissing =
    "\n\n TRANS.DAT Incomplete: Last Record Is Not the File Trailer ZA0\n\n Program Terminated\n";
const char* kInstTrailerMissing =
    "\n\n TRANS.DAT Incomplete: Last Record Is Not the File Trailer 99\n\n Program Terminated\n";

std::string damaged(const std::string& what) {
    return "\n\n TRANS.DAT Damaged: Record " + what + "\n\n Program Terminated\n";
}
std::string invalid(const std::string& what) {
    return "\n\n TRANS.DAT Invalid Value: Field " + what + "\n\n Program Terminated\n";
}
std::string bad_delimiters(const std::string& what) {
    return "\n\n Unusable Delimiters in the File Header: " + what + "\n\n Program Terminated\n";
}

// The same file converted in this process: with the claim table reading
// every line itself (no line feed, however large the file), or with a line
// feed from the first claim group on.
ProgramRun convert_in_process(Program p, const std::string& trans, bool feed) {
    const std::vector<std::filesystem::path> dirs{SOURCE_DATA_DIR};
    const platform::FixedClock clock(2026, 12, 16, 10, 30);
    std::istringstream input(trans);
    std::ostringstream output;
    const std::size_t feed_after = feed ? 0 : std::numeric_limits<std::size_t>::max();
    ProgramRun run{0, "", ""};
    try {
        if (p == Program::Professional) {
            prof::convert_stream(
                input, output,
                [&](const std::string& v) { return emc::load_spec_file(emc::Dialect::Professional, v, dirs); }, clock,
                feed_after);
        } else {
            inst::convert_stream(
                input, output,
                [&](const std::string& v) { return emc::load_spec_file(emc::Dialect::Institutional, v, dirs); },
                clock, feed_after);
        }
    } catch (const emc::FatalError& e) {
        run.exit_code = e.exit_code();
        run.error = e.message();
    }
    run.output = output.str();
    return run;
}
ProgramRun convert_without_feed(Program p, const std::string& trans) { return convert_in_process(p, trans, false); }

struct DamageCase {
    const char* name;
    Program program;
    std::function<void(Inputs&)> damage;
    int exit_code;
    std::string message;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

std::function<void(Inputs&)> edit_lines(std::vector<Edit> edits) {
    return [edits](Inputs& in) {
        auto lines = lines_of(in.trans);
        for (const auto& e : edits) e(lines);
        in.trans = bytes_of(lines);
    };
}

class DamagedInput : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedInput, EndsWithItsCodeAndMessageAndNoCompleteInterchange) {
    const DamageCase& c = GetParam();
    Inputs in = example_inputs(c.program);
    c.damage(in);
    const ProgramRun run = convert(c.program, in);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.error, c.message);
    EXPECT_EQ(run.output.find("IEA*"), std::string::npos);
    // A large input is read and checked ahead on the line feed's thread: a
    // damaged TRANS.DAT ends there as it does here, after the same output.
    if (in.spec != example_inputs(c.program).spec) return;
    const ProgramRun fed = convert_in_process(c.program, in.trans, true);
    if (fed.exit_code == 28) return;  // found in the file header, before any line is fed
    EXPECT_EQ(fed.exit_code, run.exit_code);
    EXPECT_EQ(fed.error, run.error);
    EXPECT_EQ(without_clock(fed.output), without_clock(run.output));
}

const Program P = Program::Professional;
const Program I = Program::Institutional;

// Professional example: 1 AA0, 2 AA1, 3 BA0, 4 BA1, claim RB26-000418 on
// lines 5-19 (5 CA0, 15 FA0, 16 FB1, 17 FA0, 18 FB1, 19 XA0), claim
// RB26-000421 on 20-29, 30 YA0, a second batch on 31-52, 53 ZA0.
// Institutional example: 1 01, 2 02, 3 10, 4 11, claim SB26-0000731 on lines
// 5-27 (20 on 5, 60 on 20, 90 on 27), claim SB26-0000744 on 28-42, 43 95,
// 44 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedInput,
    ::testing::Values(
        // Records out of place.
        DamageCase{"partial_copy_then_whole", P,
                   [](Inputs& in) {
                       auto lines = lines_of(in.trans);
                       lines.resize(16);
                       in.trans = bytes_of(lines) + in.trans;
                   },
                   24, damaged("AA0 on Line 17 Is Out of Place (Claim Trailer XA0 Missing Before It)")},
        DamageCase{"partial_copy_then_whole_inst", I,
                   [](Inputs& in) {
                       auto lines = lines_of(in.trans);
                       lines.resize(16);
                       in.trans = bytes_of(lines) + in.trans;
                   },
                   24, damaged("01 on Line 17 Is Out of Place (Claim Trailer 90 Missing Before It)")},
        DamageCase{"claim_header_deleted", P, edit_lines({remove_line(20)}), 24,
                   damaged("DA0 on Line 20 Is Out of Place (Outside a Claim)")},
        DamageCase{"claim_header_deleted_inst", I, edit_lines({remove_line(28)}), 24,
                   damaged("25 on Line 28 Is Out of Place (Outside a Claim)")},
        DamageCase{"claim_trailer_deleted", P, edit_lines({remove_line(19)}), 24,
                   damaged("CA0 on Line 19 Is Out of Place (Claim Trailer XA0 Missing Before It)")},
        DamageCase{"claim_trailer_deleted_inst", I, edit_lines({remove_line(27)}), 24,
                   damaged("20 on Line 27 Is Out of Place (Claim Trailer 90 Missing Before It)")},
        DamageCase{"line_before_any_claim", P, edit_lines({copy_line_before(15, 5)}), 24,
                   damaged("FA0 on Line 5 Is Out of Place (Outside a Claim)")},
        DamageCase{"line_before_any_claim_inst", I, edit_lines({copy_line_before(20, 5)}), 24,
                   damaged("60 on Line 5 Is Out of Place (Outside a Claim)")},
        DamageCase{"claim_before_its_batch_header", P,
                   [](Inputs& in) {
                       // The first claim (lines 5-19) moved before its BA0 and BA1.
                       auto l = lines_of(in.trans);
                       std::vector<std::string> claim(l.begin() + 4, l.begin() + 19);
                       l.erase(l.begin() + 4, l.begin() + 19);
                       l.insert(l.begin() + 2, claim.begin(), claim.end());
                       in.trans = bytes_of(l);
                   },
                   24, damaged("BA0 on Line 18 Is Out of Place (Claims Before It Without a Batch Header)")},
        DamageCase{"record_of_another_claim", P, edit_lines({copy_line_before(25, 17)}), 24,
                   damaged("FA0 on Line 17 Belongs to Another Claim (Patient Control Number RB26-000421, Claim "
                           "RB26-000418)")},
        DamageCase{"record_after_the_file_trailer", P, [](Inputs& in) { in.trans += "BA0\r\n"; }, 24,
                   damaged("BA0 on Line 54 Is Out of Place (After the File Trailer)")},
        DamageCase{"file_header_after_blank_line_after_trailer", P,
                   [](Inputs& in) { in.trans += "\r\n" + lines_of(in.trans)[0] + "\r\n"; }, 24,
                   damaged("AA0 on Line 55 Is Out of Place (After the File Trailer)")},
        // Counts and totals of the trailers.
        DamageCase{"batch_claim_count_off_by_one", P, edit_lines({overwrite(30, 60, "0000003")}), 24,
                   damaged("YA0 on Line 30 Does Not Match What Was Read: Batch Claim Count 3, Read 2")},
        DamageCase{"file_total_off_by_a_cent", P, edit_lines({overwrite(53, 69, "00000080801")}), 24,
                   damaged("ZA0 on Line 53 Does Not Match What Was Read: File Total Charges 808.01, Read 808.00")},
        DamageCase{"claim_fxx_count_off", P, edit_lines({overwrite(19, 28, "05")}), 24,
                   damaged("XA0 on Line 19 Does Not Match What Was Read: Count of Fxx Records 5, Read 4")},
        DamageCase{"batch_claim_count_off_inst", I, edit_lines({overwrite(43, 24, "000003")}), 24,
                   damaged("95 on Line 43 Does Not Match What Was Read: Batch Claim Count 3, Read 2")},
        DamageCase{"claim_6n_count_off_inst", I, edit_lines({overwrite(27, 37, "002")}), 24,
                   damaged("90 on Line 27 Does Not Match What Was Read: Count of 6n Records 2, Read 1")},
        // Values a writer converts.
        DamageCase{"letters_in_an_amount", P, edit_lines({overwrite(15, 525, "0000000000000AB.C4")}), 26,
                   invalid("FA0-87 on Line 15 Is Not an Amount or Quantity (0000000000000AB.C4)")},
        DamageCase{"letters_in_units", P, edit_lines({overwrite(15, 477, "1BCDEFGHIJKLM.N")}), 26,
                   invalid("FA0-84 on Line 15 Is Not an Amount or Quantity (1BCDEFGHIJKLM.N)")},
        DamageCase{"impossible_service_date", P, edit_lines({overwrite(15, 39, "20241345")}), 26,
                   invalid("FA0-5 on Line 15 Is Not a Date (20241345)")},
        DamageCase{"impossible_birth_date", P, edit_lines({overwrite(5, 58, "19990231")}), 26,
                   invalid("CA0-8 on Line 5 Is Not a Date (19990231)")},
        DamageCase{"impossible_birth_date_inst", I, edit_lines({overwrite(28, 55, "20150230")}), 26,
                   invalid("20-8 on Line 28 Is Not a Date (20150230)")},
        // Delimiter codes of the header (professional at offset 444,
        // institutional at 375: element, repetition, component, terminator).
        DamageCase{"element_separator_a_digit", P, edit_lines({overwrite(1, 444, "53")}), 28,
                   bad_delimiters("Element Separator Is a Letter, a Digit or a Blank")},
        DamageCase{"element_separator_a_letter", P, edit_lines({overwrite(1, 444, "A ")}), 28,
                   bad_delimiters("Element Separator Is a Letter, a Digit or a Blank")},
        DamageCase{"element_separator_a_blank", P, edit_lines({overwrite(1, 444, "32")}), 28,
                   bad_delimiters("Element Separator Is a Letter, a Digit or a Blank")},
        DamageCase{"element_separator_the_terminator", P, edit_lines({overwrite(1, 444, "~ ")}), 28,
                   bad_delimiters("Element Separator and Segment Terminator Are the Same")},
        DamageCase{"element_separator_the_component_separator", P, edit_lines({overwrite(1, 444, "> ")}), 28,
                   bad_delimiters("Element Separator and Component Separator Are the Same")},
        DamageCase{"component_separator_the_repetition_separator", P, edit_lines({overwrite(1, 448, "^ ")}), 28,
                   bad_delimiters("Component Separator and Repetition Separator Are the Same")},
        DamageCase{"element_separator_a_digit_inst", I, edit_lines({overwrite(1, 375, "53")}), 28,
                   bad_delimiters("Element Separator Is a Letter, a Digit or a Blank")},
        // A hyphen or a period would cut the RD8 ranges and amounts the
        // writers build.
        DamageCase{"segment_terminator_a_hyphen", P, edit_lines({overwrite(1, 450, "- ")}), 28,
                   bad_delimiters("Segment Terminator Is a Hyphen or a Period (Used in Dates and Amounts)")},
        DamageCase{"component_separator_a_period_inst", I, edit_lines({overwrite(1, 379, "46")}), 28,
                   bad_delimiters("Component Separator Is a Hyphen or a Period (Used in Dates and Amounts)")},
        // The record specification.
        DamageCase{"empty_specification", P, [](Inputs& in) { in.spec.clear(); }, 10,
                   "\n\nEMC Record Specification emcsp301.dat Unusable: No Fields for Record Type AA0\n"
                   "  EMC Version 301 Not Supported"},
        DamageCase{"empty_specification_inst", I, [](Inputs& in) { in.spec.clear(); }, 10,
                   "EMC Record Specification emcspc60.dat Unusable: No Fields for Record Type 01\n"
                   "  EMC Version 60 Not Supported"},
        DamageCase{"specification_halved", P, [](Inputs& in) { in.spec.resize(in.spec.find("\nFA0") + 1); }, 10,
                   "\n\nEMC Record Specification emcsp301.dat Unusable: No Fields for Record Type FA0\n"
                   "  EMC Version 301 Not Supported"},
        DamageCase{"specification_cut_inside_a_line", P,
                   [](Inputs& in) { in.spec.resize(99 * 15 + 7); }, 10,
                   "\n\nEMC Record Specification emcsp301.dat Unusable: Line 100 Malformed\n"
                   "  EMC Version 301 Not Supported"},
        DamageCase{"field_beyond_the_longest_line", P, [](Inputs& in) { in.spec += "XA098990010A  \r\n"; }, 10,
                   "\n\nEMC Record Specification emcsp301.dat Unusable: Field XA0-98 Ends Beyond Column 994\n"
                   "  EMC Version 301 Not Supported"},
        // Truncation: inside the trailer's identifier, or after it but
        // before the end of its record.
        DamageCase{"cut_inside_the_trailer_identifier", P,
                   [](Inputs& in) { in.trans.resize(in.trans.rfind("ZA0") + 2); }, 22, kProfTrailerMissing},
        DamageCase{"cut_inside_the_trailer", P, [](Inputs& in) { in.trans.resize(in.trans.rfind("ZA0") + 40); },
                   22, kProfTrailerMissing},
        DamageCase{"cut_inside_the_trailer_identifier_inst", I,
                   [](Inputs& in) { in.trans.resize(in.trans.rfind("\r\n99") + 3); }, 22, kInstTrailerMissing},
        DamageCase{"cut_inside_the_trailer_inst", I,
                   [](Inputs& in) { in.trans.resize(in.trans.rfind("\r\n99") + 30); }, 22, kInstTrailerMissing}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A transfer resumed at the wrong place (the end of one claim and the start
// of the next lost, here inside an FB1 of the first claim): the rest of the
// second claim would be billed on the first. Its first record after the
// splice stops the run.
TEST(DamagedInput, AResumedTransferStopsAtTheSplice) {
    Inputs in = example_inputs(P);
    in.trans = in.trans.substr(0, 8827) + in.trans.substr(10754);
    const ProgramRun run = convert(P, in);
    EXPECT_EQ(run.exit_code, 24);
    EXPECT_EQ(run.error, damaged("DA0 on Line 17 Belongs to Another Claim (Patient Control Number RB26-000421, "
                                 "Claim RB26-000418)"));
    EXPECT_EQ(run.output.find("IEA*"), std::string::npos);
}

// What may follow a file trailer (blank lines, one DOS end-of-file mark),
// counts that agree, a claim's physical record count one above its records
// (as some producers write it), and delimiters and control characters in
// names, which become blanks: the run converts as the plain example does.
struct ValidCase {
    const char* name;
    Program program;
    std::function<void(Inputs&)> change;
    // The expected output from the plain example's.
    std::function<void(std::string&)> expect = [](std::string&) {};
};
void PrintTo(const ValidCase& c, std::ostream* os) { *os << c.name; }

std::function<void(std::string&)> replace_all(std::string from, std::string to) {
    return [from, to](std::string& s) {
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
    };
}

class ValidInput : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ValidInput, ConvertsAsThePlainExample) {
    const ValidCase& c = GetParam();
    const ProgramRun plain = convert(c.program, example_inputs(c.program));
    ASSERT_EQ(plain.exit_code, 0) << plain.error;
    Inputs in = example_inputs(c.program);
    c.change(in);
    const ProgramRun run = convert(c.program, in);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.error, "");
    std::string expected = without_clock(plain.output);
    c.expect(expected);
    EXPECT_EQ(without_clock(run.output), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidInput,
    ::testing::Values(
        ValidCase{"empty_line_after_the_trailer", P, [](Inputs& in) { in.trans += "\r\n"; }},
        ValidCase{"blank_lines_after_the_trailer", P, [](Inputs& in) { in.trans += "    \r\n\r\n"; }},
        ValidCase{"dos_end_of_file_mark", P, [](Inputs& in) { in.trans += "\x1a"; }},
        ValidCase{"empty_line_after_the_trailer_inst", I, [](Inputs& in) { in.trans += "\r\n"; }},
        ValidCase{"dos_end_of_file_mark_inst", I, [](Inputs& in) { in.trans += "\x1a"; }},
        ValidCase{"counts_that_agree", P,
                  edit_lines({overwrite(19, 22, "01080104"), overwrite(30, 60, "0000002")})},
        ValidCase{"physical_record_count_one_above", P, edit_lines({overwrite(19, 34, "016")})},
        ValidCase{"delimiters_and_control_characters_in_a_name", P,
                  [](Inputs& in) { replace_all("HOLLOWAY", "HOL^O\x1b\x07Y")(in.trans); },
                  replace_all("HOLLOWAY", "HOL O  Y")},
        ValidCase{"delimiters_and_control_characters_in_a_name_inst", I,
                  [](Inputs& in) { replace_all("KOWALSKI", "KOW^L\x1b\x7fI")(in.trans); },
                  replace_all("KOWALSKI", "KOW L  I")}),
    [](const ::testing::TestParamInfo<ValidCase>& info) { return std::string(info.param.name); });

// ANSI837.DAT that is TRANS.DAT or the record specification under another
// name is refused before anything is written to it.
TEST(OutputIsAnInput, IsRefusedAndTheInputKept) {
    for (Program p : {P, I}) {
        for (bool spec : {false, true}) {
            TempDir dir;
            const Inputs in = example_inputs(p);
            write_file(dir / "TRANS.DAT", in.trans);
            write_file(dir / files_of(p).spec, in.spec);
            const std::string target = spec ? files_of(p).spec : "TRANS.DAT";
            if (spec) std::filesystem::create_hard_link(dir / target, dir / "ANSI837.DAT");
            else std::filesystem::create_symlink(target, dir / "ANSI837.DAT");
            const ProgramRun run = run_in(p, dir);
            EXPECT_EQ(run.exit_code, 8) << target;
            EXPECT_EQ(run.error, "\n\n ANSI837.DAT Is an Input of This Run (" + target +
                                     "): Not Overwritten\n\n Program Terminated\n");
            EXPECT_EQ(read_file(dir / "TRANS.DAT"), in.trans);
            EXPECT_EQ(read_file(dir / files_of(p).spec), in.spec);
        }
    }
}

// While one conversion holds ANSI837.DAT, a second one in the same directory
// ends at once and leaves it alone.
TEST(ConcurrentRuns, TheSecondEndsAtOnceAndTheFirstIsUndisturbed) {
    for (Program p : {P, I}) {
        TempDir dir;
        const Inputs in = example_inputs(p);
        write_file(dir / "TRANS.DAT", in.trans);
        write_file(dir / files_of(p).spec, in.spec);
        write_file(dir / "ANSI837.DAT", "being written by the first run");
        const int first = ::open((dir / "ANSI837.DAT").c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(first, 0);
        ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);
        const ProgramRun second = run_in(p, dir);
        EXPECT_EQ(second.exit_code, 30);
        EXPECT_EQ(second.error,
                  "\n\n ANSI837.DAT In Use by Another Conversion in This Directory\n\n Program Terminated\n");
        EXPECT_EQ(second.output, "being written by the first run");
        ::close(first);
        // Once the first has ended, a run converts as usual.
        EXPECT_EQ(run_in(p, dir).exit_code, 0);
    }
}

// Past the first megabyte a converter that alone reads its input hands the
// reading to a line feed that splits the lines on a thread of its own. A
// file of many claim groups (the example's first batch over and over, the
// file trailer's counts and totals left blank, which are not checked)
// converts through the program exactly as the same file read by the claim
// table alone; delimiters and control characters in a record of its last
// batch are blanked alike, and an overlong line there ends the run with
// exit 18 and nothing after it.
struct LargeFile {
    std::string trans;
    std::size_t last_batch_start = 0;  // offset of the last batch's first record
};

LargeFile large_file(Program p, const std::function<void(std::string&)>& last_batch_change = {}) {
    const auto lines = lines_of(example_inputs(p).trans);
    // Professional: AA0 AA1, first batch on lines 3-30; institutional: 01 02,
    // first batch on lines 3-43.
    const std::size_t batch_end = p == Program::Professional ? 30 : 43;
    const std::string header = bytes_of({lines.begin(), lines.begin() + 2});
    const std::string batch = bytes_of({lines.begin() + 2, lines.begin() + static_cast<long>(batch_end)});
    LargeFile file{header, 0};
    while (file.trans.size() < 1536 * 1024) {
        file.last_batch_start = file.trans.size();
        file.trans += batch;
    }
    std::string last = batch;
    if (last_batch_change) last_batch_change(last);
    file.trans.replace(file.last_batch_start, batch.size(), last);
    file.trans += p == Program::Professional ? "ZA0\r\n" : "99\r\n";
    return file;
}


TEST(LargeInput, ConvertsPastTheFirstMegabyteAsReadWithoutTheFeed) {
    struct Case {
        Program program;
        const char* name;     // a name in the example's first batch
        const char* changed;  // with delimiters and control characters
        const char* blanked;
    };
    for (const Case& c : {Case{P, "HOLLOWAY", "HOL^O\x1b\x07Y", "HOL O  Y"},
                          Case{I, "KOWALSKI", "KOW^L\x1b\x7fI", "KOW L  I"}}) {
        const LargeFile file = large_file(c.program, replace_all(c.name, c.changed));
        ASSERT_GT(file.last_batch_start, emc::ClaimTable::kFeedAfter + 256 * 1024);
        Inputs in = example_inputs(c.program);
        in.trans = file.trans;
        const ProgramRun run = convert(c.program, in);
        EXPECT_EQ(run.exit_code, 0) << run.error;
        EXPECT_EQ(run.error, "");
        EXPECT_TRUE(testsupport::X12StructureOk(run.output));
        EXPECT_NE(run.output.find(c.blanked), std::string::npos) << c.name;
        const ProgramRun read_alone = convert_without_feed(c.program, file.trans);
        ASSERT_EQ(read_alone.exit_code, 0) << read_alone.error;
        // Compared as a whole (a mismatch shows where, not megabytes of text).
        const std::string expected = without_clock(read_alone.output), actual = without_clock(run.output);
        const std::size_t at = static_cast<std::size_t>(
            std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first - actual.begin());
        EXPECT_TRUE(actual == expected) << c.name << ": first difference at " << at << ": "
                                        << actual.substr(at > 40 ? at - 40 : 0, 120) << " / "
                                        << expected.substr(at > 40 ? at - 40 : 0, 120);
    }
}

TEST(LargeInput, AnOverlongLinePastTheFirstMegabyteEndsTheRun) {
    for (Program p : {P, I}) {
        // The last batch's first record (BA0 / 10) one character over the limit.
        const std::size_t limit = p == Program::Professional ? 994 : 995;
        const std::string id = p == Program::Professional ? "BA0" : "10 ";
        const LargeFile file = large_file(p, [limit](std::string& batch) {
            const std::size_t end = batch.find("\r\n");
            batch.insert(end, std::string(limit + 1 - end, 'X'));
        });
        Inputs in = example_inputs(p);
        in.trans = file.trans;
        const ProgramRun run = convert(p, in);
        EXPECT_EQ(run.exit_code, 18);
        EXPECT_EQ(run.error, "\n\n Input Record Length Overrun on ID " + id + "\n Program Terminated");
        EXPECT_EQ(run.output.find("IEA*"), std::string::npos);
        // The claims before it were converted as the file up to it converts
        // (that one ends without its file trailer: exit 22).
        const ProgramRun before = convert_without_feed(p, file.trans.substr(0, file.last_batch_start));
        EXPECT_EQ(before.exit_code, 22);
        const std::string expected = without_clock(before.output), actual = without_clock(run.output);
        EXPECT_GT(actual.size(), expected.size() * 9 / 10);
        EXPECT_EQ(expected.compare(0, actual.size(), actual), 0);
        const ProgramRun read_alone = convert_without_feed(p, file.trans);
        EXPECT_EQ(read_alone.exit_code, 18);
        EXPECT_EQ(read_alone.error, run.error);
    }
}

}  // namespace
