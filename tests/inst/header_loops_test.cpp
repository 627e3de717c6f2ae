// SPDX-License-Identifier: Apache-2.0
// The header loops of the 837 Institutional end to end from TRANS.DAT:
// submitter and receiver (1000A, 1000B), billing and pay-to provider (2000A,
// 2010AA, 2010AB), subscriber and payer (2000B, 2010BA, 2010BB) and patient
// (2000C, 2010CA). The whole cases compare everything from ISA up to the
// claim's CLM with an expected file; the edge cases edit single fields of
// the same descriptions and compare the segments of one loop.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/inst/inst_fixture.h"

namespace {

using insttest::convert_description;
using insttest::fill;
using insttest::segment_id;
using insttest::segments_per_line;
using insttest::split_segments;
using insttest::strip_line_ends;
using insttest::structure_problems;
using insttest::test_data;

// The elements of a segment.
std::vector<std::string> elements(const std::string& segment) {
    // A segment without "*" gives one element, so the result is never empty and callers may read
    // element 0 unchecked.
    std::vector<std::string> out;
    std::size_t start = 0;
    // Each pass takes the text up to the next "*" and resumes just after it. Two separators in a
    // row therefore give an empty element: "PER*IC**ED" splits into PER, IC, an empty text and ED,
    // and the later elements keep their positions.
    for (std::size_t end; (end = segment.find('*', start)) != std::string::npos; start = end + 1) {
        out.push_back(segment.substr(start, end - start));
    }
    // The last element has no "*" after it, so the loop leaves it out; without this line
    // "HL*2*1*22*0" would lose its final 0.
    out.push_back(segment.substr(start));
    return out;
}

// The segments of the first claim before its CLM (before SE where the
// claim's own loops write nothing), as "segment~" texts.
std::vector<std::string> header_segments(const std::string& x12) {
    // Every returned text carries its "~" again, so the callers can join the texts as they are and
    // compare them with expected strings written the same way.
    std::vector<std::string> out;
    for (const std::string& segment : split_segments(x12)) {
        std::string id = segment_id(segment);
        // The test comes before the push, so the CLM or SE itself is left out. Stopping at the
        // first one also means that later claims and transaction sets never reach the comparison.
        if (id == "CLM" || id == "SE") break;
        out.push_back(segment + "~");
    }
    return out;
}

// Joins the header segments into one text without line ends, the form in which the whole cases
// compare the output with their expected file.
std::string header_part(const std::string& x12) {
    std::string out;
    for (const std::string& segment : header_segments(x12)) out += segment;
    return out;
}

// The loop a segment opens, from the HL level code or the NM1 entity code;
// empty when it continues the current loop.
std::string loop_opened(const std::string& segment) {
    // Segments such as N3, REF and PER occur in several loops and do not say which one they belong
    // to. Only HL and NM1 do, so they alone are examined: "HL*2*1*22*0" has 22 at index 3 and
    // opens 2000B.
    std::vector<std::string> el = elements(segment);
    // The size is checked before index 3 is read, so an HL cut short opens no loop instead of
    // reading past the end.
    if (el[0] == "HL" && el.size() > 3) {
        if (el[3] == "20") return "2000A";
        if (el[3] == "22") return "2000B";
        if (el[3] == "23") return "2000C";
    }
    if (el[0] == "NM1" && el.size() > 1) {
        // An NM1 is placed by its first element alone: "NM1*PR*2*EMPIRE HEALTH" opens 2010BB. A
        // code that is not in this table opens nothing, so its segments count towards the loop
        // before it. A new loop that begins with NM1 needs an entry here before an edge case can
        // select it.
        static const std::pair<const char*, const char*> kEntities[] = {
            {"41", "1000A"}, {"40", "1000B"}, {"85", "2010AA"}, {"87", "2010AB"},
            {"IL", "2010BA"}, {"PR", "2010BB"}, {"QC", "2010CA"}};
        for (const auto& [code, loop] : kEntities) {
            if (el[1] == code) return loop;
        }
    }
    // An empty text is the signal for loop_segments to keep the current loop.
    return "";
}

// The header segments of one loop whose text begins with `prefix`.
std::string loop_segments(const std::string& x12, const std::string& loop, const std::string& prefix) {
    // Whatever comes before the first recognised HL or NM1, such as ISA, GS, ST and BHT, is filed
    // under "envelope", a name that loop_opened never returns.
    std::string out, current = "envelope";
    for (const std::string& segment : header_segments(x12)) {
        // The current loop changes before the segment is tested, so the opening segment belongs to
        // the loop it opens. That is why an NM1 heads the expected text of 2010AA, and why PER is
        // found separately under 1000A and 2010AA.
        std::string opened = loop_opened(segment);
        if (!opened.empty()) current = opened;
        // An empty prefix matches every segment, which is how a case compares a whole loop. With
        // "PER" only the contact segments of that loop remain.
        if (current == loop && segment.compare(0, prefix.size(), prefix) == 0) out += segment;
    }
    return out;
}

// A field of one record of a description set to a value, or removed with
// an empty value. `record` names the record type, "02/2" its second record.
struct Edit {
    // The type must be the complete identifier, and the number after the slash counts from 1.
    // Without a slash the first record of the type is meant.
    std::string record;
    int field;
    // Given without quotation marks, which edited() adds around it.
    std::string value;
};

// Recognises an indented "number = value" line of a description, whatever the number of blanks
// before the number and before the equals sign.
bool is_field_line(const std::string& line, int field) {
    std::size_t p = line.find_first_not_of(' ');
    // A line that starts in the first column is not a field, and one that is empty or all blanks
    // has no number to compare.
    if (p == 0 || p == std::string::npos) return false;
    std::string number = std::to_string(field);
    if (line.compare(p, number.size(), number) != 0) return false;
    // The next character after the number that is not a blank must be "=". This keeps field 1 from
    // matching "  16 = R", where the 1 is followed by 6.
    std::size_t after = line.find_first_not_of(' ', p + number.size());
    return after != std::string::npos && line[after] == '=';
}

// Works on the text of a description before it is turned into records. The text is cut into lines,
// the edits are applied one after the other, each to the result of those before it, and the lines
// are joined again.
std::string edited(const std::string& description, const std::vector<Edit>& edits) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; start < description.size(); start = end + 1) {
        end = description.find('\n', start);
        // The last line may lack its newline; it then runs to the end of the text. The loop ends
        // there because start moves past the size.
        if (end == std::string::npos) end = description.size();
        lines.push_back(description.substr(start, end - start));
    }
    // The record is searched afresh for every edit, because an earlier one may have inserted or
    // removed a line and shifted all indexes after it.
    for (const Edit& edit : edits) {
        std::string type = edit.record;
        int occurrence = 1;
        if (std::size_t slash = type.find('/'); slash != std::string::npos) {
            // The number is read before resize cuts it off: "02/2" gives occurrence 2 and leaves
            // the type "02".
            occurrence = std::stoi(type.substr(slash + 1));
            type.resize(slash);
        }
        // The record's block: its identifier line and the indented lines
        // up to the next identifier.
        std::size_t begin = lines.size();
        // begin stays at lines.size() until the record is found, which marks "not found" for the
        // check after the loop.
        for (std::size_t i = 0, seen = 0; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            bool identifier_line = !l.empty() && l[0] != ' ' && l[0] != '#';
            // The type must be followed by a blank or the end of the line, so "1" would not match
            // a record "10". The counter stands last in the condition and therefore rises only for
            // lines that passed all the other tests.
            if (identifier_line && l.compare(0, type.size(), type) == 0 &&
                (l.size() == type.size() || l[type.size()] == ' ') && ++seen == static_cast<std::size_t>(occurrence)) {
                begin = i;
                break;
            }
        }
        // A mistyped record stops the test with an exception. If the edit were dropped silently,
        // the case would run on the unedited description and might still pass.
        if (begin == lines.size()) throw std::runtime_error("no record " + edit.record);
        // The block ends at the first line that is empty or not indented, or at the end of the
        // text; end is the index just after its last field.
        std::size_t end = begin + 1;
        while (end < lines.size() && !lines[end].empty() && lines[end][0] == ' ') ++end;
        std::string line = "  " + std::to_string(edit.field) + " = \"" + edit.value + "\"";
        bool done = false;
        // Only the first line with this field number is changed. Stopping there also matters
        // because an erase makes end one too large.
        for (std::size_t i = begin + 1; i < end && !done; ++i) {
            if (!is_field_line(lines[i], edit.field)) continue;
            if (edit.value.empty()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            else lines[i] = line;
            done = true;
        }
        // A field the record does not hold yet is added as the last line of its block, which keeps
        // it out of the next record. Removing a field that is absent changes nothing.
        if (!done && !edit.value.empty()) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), line);
    }
    std::string out;
    // Every line gets a newline, so the result ends with one even where the input did not.
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The path shared by whole and edge cases: the version is filled in first, then the edits are
// applied to the finished text, and the result is converted. Both the exit code and the structure
// are checked here, so a case has to compare only its own segments.
std::string converted(const std::string& description, const std::string& version, const std::vector<Edit>& edits) {
    std::string text = edited(fill(test_data(description + ".txt"), {{"VERSION", version}}), edits);
    insttest::Conversion result = convert_description(text);
    // EXPECT rather than ASSERT, because a fatal assertion can be used only in a function
    // returning void. After a failure the output is still returned, and the caller's comparison is
    // reported as well.
    EXPECT_EQ(result.exit_code, 0) << result.error_message;
    EXPECT_EQ(structure_problems(result.output), "") << segments_per_line(result.output);
    return result.output;
}

// One description serves several versions, each with an expected file of its own, so the same
// input shows what the versions write differently.
struct WholeCase {
    const char* description;  // tests/inst/data/<description>.txt
    const char* version;      // 01-42
    const char* expected;     // tests/inst/data/<expected>.837
};

class HeaderLoops : public ::testing::TestWithParam<WholeCase> {};

// Passes no edits, so the description is converted as it stands in its file with only the version
// filled in.
TEST_P(HeaderLoops, WritesEverySegmentUpToTheClaim) {
    const WholeCase& c = GetParam();
    std::string output = converted(c.description, c.version, {});
    EXPECT_EQ(header_part(output), strip_line_ends(test_data(std::string(c.expected) + ".837")))
        << segments_per_line(output);
}

// The cases are named after their expected files because these differ from case to case, while
// header_dependent appears four times. Test names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderLoops,
    ::testing::Values(WholeCase{"header_self", "004010A1", "header_self_4010"},
                      WholeCase{"header_self", "005010", "header_self_5010"},
                      WholeCase{"header_dependent", "004010A1", "header_dependent_4010"},
                      WholeCase{"header_dependent", "005010", "header_dependent_5010"},
                      WholeCase{"header_dependent", "005010A1", "header_dependent_5010A1"},
                      WholeCase{"header_dependent", "005010A2", "header_dependent_5010A2"}),
    [](const auto& info) { return std::string(info.param.expected); });

struct EdgeCase {
    // Becomes the name of the test, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* description;
    const char* version;
    // Applied in the order given. An empty value takes the field out, which is how a case shows
    // what is written when the input lacks it.
    std::vector<Edit> edits;
    const char* loop;      // the loop whose segments are compared
    const char* prefix;    // only its segments beginning with this
    const char* expected;  // "segment~" texts
};

class HeaderEdges : public ::testing::TestWithParam<EdgeCase> {};

// Only the chosen segments are compared, so a change elsewhere in the header does not disturb a
// case; the complete output is printed on failure to show the surroundings.
TEST_P(HeaderEdges, WritesTheLoopAsTheFieldsSay) {
    const EdgeCase& c = GetParam();
    std::string output = converted(c.description, c.version, c.edits);
    EXPECT_EQ(loop_segments(output, c.loop, c.prefix), c.expected) << segments_per_line(output);
}

// The edge cases run under these three values of 01-42. kOther is kept apart from k5010 because
// the expected output differs: with the same edits subscriber_employer_5010 expects the identifier
// after DOE, while subscriber_employer_other expects "NM1*IL*2*DOE~".
const char* const k4010 = "004010A1";
const char* const k5010 = "005010";
const char* const kOther = "005010A2";

// An empty expected text means that nothing may be written there. It would also match a loop name
// that never occurs, so loop must be spelled as loop_opened returns it. Some results are worked
// from the input: pay_to_zip_cut_4010 has billing ZIP 122070000, written as 12207, which equals
// the pay-to ZIP 12207, so no 2010AB appears. In patient_name_4010 the last name is cut after 35
// characters, which leaves its hyphen at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderEdges,
    ::testing::Values(
        // A second submitter contact needs a number of its own.
        EdgeCase{"second_contact_4010", "header_dependent", k4010, {{"02/2", 7, "5551112222"}}, "1000A", "PER",
                 "PER*IC*UNKNOWN*TE*5551234567~PER*IC*UNKNOWN*ED*5551112222~"},
        EdgeCase{"second_contact_5010", "header_dependent", k5010, {{"01", 24, "PAT LEE"}, {"02/2", 7, "5551112222"}},
                 "1000A", "PER", "PER*IC*PAT LEE*TE*5551234567~PER*IC**ED*5551112222~"},

        // Billing provider without NPI: the tax identifier in 004010 (34 for
        // a social security number), nothing in 005010 but the REF.
        EdgeCase{"billing_ssn_4010", "header_dependent", k4010, {{"10", 53, ""}, {"10", 22, "S"}}, "2010AA", "",
                 "NM1*85*2*VALLEY CLINIC*****34*141234567~N3*100 MAIN STREET~N4*ALBANY*NY*12207~"
                 "REF*1D*MCD222~REF*B3*B3ID~PER*IC*UNKNOWN*TE*5559876543~"},
        EdgeCase{"billing_ssn_5010", "header_dependent", k5010, {{"10", 53, ""}, {"10", 22, "S"}}, "2010AA", "",
                 "NM1*85*2*VALLEY CLINIC~N3*100 MAIN STREET~N4*ALBANY*NY*12207~REF*EI*141234567~"
                 "PER*IC*UNKNOWN*TE*5559876543~"},
        // Every UB-92 provider number with its own or its default qualifier.
        EdgeCase{"billing_numbers_4010", "header_dependent", k4010,
                 {{"10", 6, "MCR1"}, {"10", 8, "CHP3"}, {"10", 40, "1J"}, {"10", 9, "OTH4"}, {"10", 42, ""},
                  {"10", 45, "FH6"}, {"10", 46, "FH"}},
                 "2010AA", "REF",
                 "REF*1A*OTH4~REF*1C*MCR1~REF*1D*MCD222~REF*1J*CHP3~REF*G2*G2ID~REF*EI*141234567~"
                 "REF*B3*B3ID~REF*FH*FH6~"},

        // Billing contact: the telephone is never left out, the submitter's
        // contact is not repeated unless forced.
        EdgeCase{"contact_no_telephone", "header_dependent", k5010, {{"10", 11, ""}}, "2010AA", "PER",
                 "PER*IC*UNKNOWN*TE*9999999999~"},
        EdgeCase{"contact_is_submitter", "header_dependent", k5010, {{"01", 24, "PAT LEE"}, {"11", 6, "PAT LEE"}},
                 "2010AA", "PER", ""},
        EdgeCase{"contact_is_submitter_forced", "header_dependent", k5010,
                 {{"01", 24, "PAT LEE"}, {"11", 6, "PAT LEE"}, {"10", 61, "Y"}, {"11", 7, "pat@vc.example"}},
                 "2010AA", "PER", "PER*IC*PAT LEE*TE*5559876543*EM*pat@vc.example~"},

        // Pay-to provider at the billing address: 005010 writes it only when
        // forced, 004010 compares name, identifier and address.
        EdgeCase{"pay_to_forced_5010", "header_dependent", k5010, {{"10", 58, "Y"}}, "2010AB", "",
                 "NM1*87*2~N3*100 MAIN STREET~N4*ALBANY*NY*12207~"},
        EdgeCase{"pay_to_is_billing_4010", "header_dependent", k4010, {{"11", 8, "VALLEY CLINIC"}}, "2010AB", "",
                 ""},
        EdgeCase{"pay_to_is_billing_forced_4010", "header_dependent", k4010,
                 {{"11", 8, "VALLEY CLINIC"}, {"10", 58, "Y"}, {"10", 36, "PAY1"}, {"10", 37, "24"},
                  {"10", 51, "PAY2"}, {"10", 52, "1B"}},
                 "2010AB", "",
                 "NM1*87*2*VALLEY CLINIC*****XX*1234567893~N3*100 MAIN STREET~N4*ALBANY*NY*12207~"
                 "REF*EI*987654321~REF*1B*PAY2~"},
        EdgeCase{"pay_to_other_identifier_4010", "header_dependent", k4010,
                 {{"11", 8, "VALLEY CLINIC"}, {"10", 54, ""}, {"10", 31, "S"}}, "2010AB", "",
                 "NM1*87*2*VALLEY CLINIC*****34*987654321~N3*100 MAIN STREET~N4*ALBANY*NY*12207~"},
        // The billing ZIP code is remembered as its N4 wrote it: a pay-to
        // ZIP code of nine digits ending in 0000 differs from it.
        EdgeCase{"pay_to_zip_plus_zeros_4010", "header_dependent", k4010,
                 {{"11", 8, "VALLEY CLINIC"}, {"10", 16, "122070000"}, {"10", 29, "122070000"}}, "2010AB", "",
                 "NM1*87*2*VALLEY CLINIC*****XX*1234567893~N3*100 MAIN STREET~N4*ALBANY*NY*12207~"
                 "REF*EI*987654321~"},
        EdgeCase{"pay_to_zip_cut_4010", "header_dependent", k4010,
                 {{"11", 8, "VALLEY CLINIC"}, {"10", 16, "122070000"}, {"10", 29, "12207"}}, "2010AB", "", ""},

        // Subscriber.
        EdgeCase{"sbr_unknown_group", "header_dependent", k5010, {{"30", 42, "UNKNOWN GROUP"}, {"30", 34, ""}},
                 "2000B", "SBR", "SBR*P***OTHER PLAN NAME*****MC~"},
        EdgeCase{"sbr_group_without_name", "header_dependent", k5010, {{"30", 34, ""}, {"30", 2, "2B"}}, "2000B",
                 "SBR", "SBR*S**GRP12345******MC~"},
        EdgeCase{"sbr_other_priority", "header_dependent", k4010, {{"30", 2, "99"}}, "2000B", "SBR",
                 "SBR*99**GRP12345*EMPIRE PLAN*****MC~"},
        EdgeCase{"dmg_zero_birth_date", "header_dependent", k4010, {{"30", 27, "00000000"}}, "2010BA", "DMG", ""},
        EdgeCase{"dmg_unknown_sex", "header_dependent", k4010, {{"30", 15, "X"}}, "2010BA", "DMG",
                 "DMG*D8*19620202*U~"},
        EdgeCase{"dmg_forced_5010", "header_dependent", k5010, {{"30", 56, "Y"}}, "2010BA", "DMG",
                 "DMG*D8*19620202*M~"},
        EdgeCase{"dmg_self_patient_sex", "header_self", k5010, {{"20", 7, "M"}}, "2010BA", "DMG",
                 "DMG*D8*19600101*M~"},
        EdgeCase{"address_forced_other", "header_dependent", kOther, {{"30", 55, "Y"}}, "2010BA", "",
                 "NM1*IL*1*DOE*JOHN***JR*MI*XYZ987654321~N3*5 ELM STREET~N4*ALBANY*NY*12207~"},
        EdgeCase{"ref_policy_4010", "header_dependent", k4010,
                 {{"30", 48, "IG"}, {"30", 47, "POL123"}, {"30", 50, "SY"}, {"30", 49, "123121234"}}, "2010BA",
                 "REF", "REF*IG*POL123~REF*SY*123121234~"},
        EdgeCase{"ref_policy_5010", "header_dependent", k5010,
                 {{"30", 48, "IG"}, {"30", 47, "POL123"}, {"30", 50, "SY"}, {"30", 49, "123121234"}}, "2010BA",
                 "REF", "REF*SY*123121234~"},
        EdgeCase{"subscriber_organisation_4010", "header_dependent", k4010, {{"30", 39, ""}, {"30", 41, ""}},
                 "2010BA", "NM1", "NM1*IL*2*DOE*****MI*XYZ987654321~"},
        EdgeCase{"subscriber_last_name_only_5010", "header_dependent", kOther, {{"30", 39, ""}, {"30", 41, ""}},
                 "2010BA", "NM1", "NM1*IL*1*DOE*****MI*XYZ987654321~"},
        EdgeCase{"subscriber_employer_5010", "header_dependent", k5010,
                 {{"30", 18, "20"}, {"30", 39, ""}, {"30", 41, ""}}, "2010BA", "NM1",
                 "NM1*IL*2*DOE*****MI*XYZ987654321~"},
        EdgeCase{"subscriber_employer_other", "header_dependent", kOther,
                 {{"30", 18, "20"}, {"30", 39, ""}, {"30", 41, ""}}, "2010BA", "NM1", "NM1*IL*2*DOE~"},

        // Payer.
        EdgeCase{"payer_refs_5010", "header_dependent", k5010,
                 {{"30", 48, "TJ"}, {"30", 50, "NF"}, {"30", 49, "NAIC1"}, {"10", 59, "LUID"}, {"10", 60, "LU"}},
                 "2010BB", "REF", "REF*EI*131234567~REF*NF*NAIC1~REF*LU*LUID~"},
        EdgeCase{"payer_refs_4010", "header_dependent", k4010,
                 {{"30", 50, "2U"}, {"30", 49, "PAYER2"}, {"10", 59, "LUID"}, {"10", 60, "LU"}}, "2010BB", "REF",
                 "REF*TJ*131234567~REF*2U*PAYER2~"},
        EdgeCase{"payer_address", "header_dependent", k5010,
                 {{"32", 11, "PO BOX 9"}, {"32", 12, "DEPT 4"}, {"32", 9, "122010000"}}, "2010BB", "",
                 "NM1*PR*2*EMPIRE HEALTH*****PI*MCD01~N3*PO BOX 9*DEPT 4~N4*ALBANY*NY*12201~REF*EI*131234567~"},
        EdgeCase{"payer_without_state", "header_dependent", k5010, {{"32", 8, ""}}, "2010BB", "",
                 "NM1*PR*2*EMPIRE HEALTH*****PI*MCD01~REF*EI*131234567~"},

        // Patient.
        EdgeCase{"relationship_4010", "header_dependent", k4010, {{"30", 18, "17"}}, "2000C", "PAT", "PAT*17~"},
        EdgeCase{"relationship_5010", "header_dependent", k5010, {{"30", 18, "17"}}, "2000C", "PAT", "PAT*G8~"},
        EdgeCase{"patient_refs_other", "header_dependent", kOther,
                 {{"30", 48, "Y4"}, {"30", 47, "PC555"}, {"30", 50, "SYP"}, {"30", 49, "123121234"}}, "2010CA",
                 "REF", "REF*Y4*PC555~REF*SY*123121234~"},
        EdgeCase{"patient_refs_5010", "header_dependent", k5010,
                 {{"30", 48, "Y4"}, {"30", 47, "PC555"}, {"30", 50, "SYP"}, {"30", 49, "123121234"}}, "2010CA",
                 "REF", "REF*Y4*PC555~"},
        EdgeCase{"patient_name_4010", "header_dependent", k4010,
                 {{"25", 4, "ABERCROMBIE-FITZWILLIAM-MONTGOMERY-SMYTHE"},
                  {"25", 5, "MARY ELIZABETH CHARLOTTE ANNE"}, {"25", 7, "III"}, {"30", 32, ""}},
                 "2010CA", "NM1", "NM1*QC*1*ABERCROMBIE-FITZWILLIAM-MONTGOMERY-*MARY ELIZABETH CHARLOTTE*MAE**III~"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
