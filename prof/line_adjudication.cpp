// SPDX-License-Identifier: Apache-2.0
#include "prof/line_adjudication.h"

#include <string_view>

#include "emc/code_lists.h"
#include "emc/conversions.h"
#include "prof/claim_information.h"
#include "prof/run_context.h"
#include "prof/segment_helpers.h"

namespace prof {

namespace {

namespace rt = emc::rt;
using emc::cut_to;
using emc::implied_decimal;

// ---- Loop 2430 ------------------------------------------------------------

// SVD03: qualifier, code, the modifiers up to the first empty one, and the
// description only after all four modifiers.
std::string adjudicated_procedure(const ProfRun& run, const AdjudicationEntry& entry) {
    // Each later part of SVD03 is appended with this separator in front of it, so the composite
    // never ends in a separator.
    const char c = run.seg.delimiters().component;
    std::string qualifier = entry.procedure_qualifier;
    // The default is filled in before the two swaps below, so they see a final qualifier. An empty
    // one becomes "AD" for a dental run and "HC" otherwise, and neither of these is touched by the
    // swaps.
    if (qualifier.empty()) qualifier = run.IsDental() ? "AD" : "HC";
    // The same qualifier has a different code in each version. The two tests exclude each other
    // through Is5010(), so a value swapped here is not swapped back by the next line.
    if (!run.Is5010() && qualifier == "ER") qualifier = "ZZ";
    if (run.Is5010() && qualifier == "ZZ") qualifier = "ER";

    // With ":" as the separator, qualifier "HC", code "99213" and modifiers "25", "" the result is
    // "HC:99213:25".
    std::string composite = qualifier + c + entry.procedure_code;
    int modifiers = 0;
    for (const std::string& modifier : entry.modifiers) {
        // Modifiers are positional and stop at the first gap: "25", "", "59" gives only "25".
        // Skipping the gap instead would move "59" into the second modifier's place.
        if (modifier.empty()) break;
        composite += c + modifier;
        ++modifiers;
    }
    // The description belongs in the seventh component, after the qualifier, the code and four
    // modifiers. With fewer modifiers it would land in a modifier's place, so it is left out then.
    if (modifiers == 4 && !entry.procedure_description.empty()) composite += c + entry.procedure_description;
    return composite;
}

// Writes the SVD segment for one payer. An element's position is simply the order of the add
// calls, so the empty SVD04 has to stay: without it the units would move into SVD04 and the line
// reference into SVD05.
void write_svd(ProfRun& run, const AdjudicationEntry& entry) {
    auto& seg = run.seg;
    seg.add("SVD");
    seg.add(entry.payer_identifier);               // SVD01
    seg.add(entry.paid_amount);                    // SVD02
    seg.add(adjudicated_procedure(run, entry));    // SVD03
    seg.add("");                                   // SVD04
    seg.add(entry.paid_units);                     // SVD05
    seg.add(entry.line_number_reference);          // SVD06
    seg.emit_segment(1, 0);
}

// ---- Loop 2440 ------------------------------------------------------------

// The known forms; a form's position is its index in the question table.
constexpr std::string_view kForms[kFormCount] = {
    "0102A", "0102B", "0203A", "0203B", "0302",  "0403B", "0404B", "0403C", "0404C", "0602B", "0603B",
    "0702A", "0703A", "0702B", "0802",  "0902",  "0903",  "1002A", "1002B", "1003",  "48403"};

// The values must run in the same order as kForms, because FRM_2440 compares them with the index
// find_form returned: F0302 is 4 and kForms[4] is "0302". A new form needs an entry at the same
// place in both, and a higher kFormCount. Raising the count without adding a name leaves an empty
// entry in kForms, which an empty identifier would then match.
enum Form {
    F0102A, F0102B, F0203A, F0203B, F0302, F0403B, F0404B, F0403C, F0404C, F0602B, F0603B,
    F0702A, F0703A, F0702B, F0802, F0902, F0903, F1002A, F1002B, F1003, F48403
};

// How an answer field is placed in FRM.
enum class Kind {
    // "YES" gives "Y" in FRM02, while an answer such as "12" goes whole into FRM03.
    YN1,  // Y/N/W: its first character in FRM02, else the text in FRM03 ("D" read as "W")
    // Differs from YN1 only in keeping everything after the first character: "YES" stays "YES" in
    // FRM02.
    YNW,  // Y/N/W: the whole answer in FRM02, else FRM03 ("D" read as "W")
    CH1,  // first character in FRM02 ("D" read as "W")
    CHW,  // whole answer in FRM02 ("D" read as "W")
    TXD,  // text in FRM03 ("D" read as "W")
    TX,   // text in FRM03 as read
    DAT,  // date in FRM04
    NUM,  // leading integer in FRM03
    AM0,  // whole amount in FRM03
    AM1,  // amount with one decimal in FRM03, not when zero
    PC1,  // percentage with one decimal in FRM05 (GX0 answers not when zero)
    NZ,   // without leading zeros in FRM03, not when that leaves nothing
    YN3,  // three Y/N answers, one per character
};

// The record an answer is read from. It also decides in place_answer whether a zero percentage is
// written.
enum class Source { GU0, GX0 };

// A condition on the answer's first character. For form 48403, Code123Both is also what lets a
// question through in 004010; questions with the other two values are written in 005010 only.
enum class Only {
    Always,
    Code123,      // only when the answer begins with "1", "2" or "3"
    Code123Both,  // the same, and written in 004010 as well
};

// One row of the question table: which form and FRM01 number, where the answer is read, and how it
// is placed. Rows that need no condition stop after the kind and take the defaults of the last two
// fields.
struct Question {
    Form form;
    const char* number;
    Source source;
    int field;
    Kind kind;
    // May name the question's own field or another one. In F1002A, "4A" reads field 62 and tests
    // 62, so its own zero is dropped, while "4C" reads field 63 and is dropped when 62 is zero.
    // The value 0 here means no condition.
    int unless_zero = 0;  // GU0 field whose leading integer must not be 0
    Only only = Only::Always;
};

constexpr Source GU = Source::GU0;
constexpr Source GX = Source::GX0;
using K = Kind;

// The questions of every form, in segment order (which is the order the
// answer fields are visited in).
constexpr Question kQuestions[] = {
    {F0102A, "1", GU, 26, K::YN1}, {F0102A, "3", GU, 28, K::YN1}, {F0102A, "4", GU, 29, K::YN1},
    {F0102A, "5", GU, 30, K::YN1}, {F0102A, "6", GU, 31, K::YNW}, {F0102A, "7", GU, 32, K::YNW},

    {F0102B, "12", GU, 36, K::YNW}, {F0102B, "13", GU, 37, K::YNW}, {F0102B, "14", GU, 38, K::YNW},
    {F0102B, "15", GU, 39, K::YNW}, {F0102B, "16", GU, 40, K::YNW}, {F0102B, "19", GU, 43, K::YNW},
    {F0102B, "20", GU, 44, K::YNW}, {F0102B, "22", GU, 45, K::TXD}, {F0102B, "21A", GU, 59, K::AM0},
    {F0102B, "21B", GU, 60, K::AM0}, {F0102B, "21C", GU, 61, K::AM0}, {F0102B, "21D", GU, 63, K::NUM},
    {F0102B, "21G", GU, 64, K::NUM}, {F0102B, "21E", GU, 65, K::NUM}, {F0102B, "21H", GU, 66, K::NUM},
    {F0102B, "21F", GU, 67, K::NUM}, {F0102B, "21I", GU, 68, K::NUM},

    {F0203A, "1", GU, 26, K::YN1}, {F0203A, "2", GU, 27, K::YNW}, {F0203A, "3", GU, 28, K::YN1},
    {F0203A, "4", GU, 29, K::YN1}, {F0203A, "6", GU, 30, K::YN1}, {F0203A, "7", GU, 31, K::YNW},
    {F0203A, "5", GU, 62, K::NUM},

    {F0203B, "1", GU, 26, K::YN1}, {F0203B, "2", GU, 27, K::YNW}, {F0203B, "3", GU, 28, K::YN1},
    {F0203B, "4", GU, 29, K::YN1}, {F0203B, "8", GU, 32, K::YNW}, {F0203B, "9", GU, 33, K::YNW},
    {F0203B, "5", GU, 62, K::NUM},

    {F0302, "14", GU, 37, K::YNW}, {F0302, "12", GU, 62, K::NUM},

    {F0403B, "1", GU, 26, K::YN1}, {F0403B, "2", GU, 27, K::YNW}, {F0403B, "3", GU, 28, K::YN1},
    {F0403B, "4", GU, 29, K::YN1}, {F0403B, "5", GU, 30, K::YN1},

    {F0404B, "1", GU, 26, K::YN1}, {F0404B, "2", GU, 27, K::YNW}, {F0404B, "3", GU, 28, K::YN1},
    {F0404B, "4", GU, 29, K::YN1}, {F0404B, "5", GU, 30, K::YN1},

    {F0403C, "6A", GU, 31, K::YNW}, {F0403C, "7A", GU, 32, K::YNW}, {F0403C, "8", GU, 33, K::YNW},
    {F0403C, "9A", GU, 34, K::YNW}, {F0403C, "10A", GU, 35, K::YNW}, {F0403C, "11A", GU, 36, K::YNW},
    {F0403C, "6B", GU, 62, K::NUM}, {F0403C, "7B", GU, 63, K::NUM}, {F0403C, "9B", GU, 64, K::NUM},
    {F0403C, "10B", GU, 65, K::NUM}, {F0403C, "10C", GU, 66, K::NUM}, {F0403C, "11B", GU, 67, K::NUM},

    {F0404C, "6", GU, 31, K::YNW}, {F0404C, "7A", GU, 32, K::YNW}, {F0404C, "8", GU, 33, K::YNW},
    {F0404C, "9A", GU, 34, K::YNW}, {F0404C, "10A", GU, 35, K::YNW}, {F0404C, "11", GU, 36, K::CHW},
    {F0404C, "12", GU, 37, K::YNW}, {F0404C, "7B", GU, 63, K::NUM}, {F0404C, "9B", GU, 64, K::NUM},
    {F0404C, "10B", GU, 65, K::NUM}, {F0404C, "10C", GU, 66, K::NUM},

    {F0602B, "1", GU, 26, K::YN1}, {F0602B, "3", GU, 27, K::YNW}, {F0602B, "5", GU, 28, K::TXD},
    {F0602B, "6", GU, 29, K::YN1}, {F0602B, "7", GU, 30, K::YN1}, {F0602B, "10", GU, 31, K::TXD},
    {F0602B, "11", GU, 32, K::YNW}, {F0602B, "12", GU, 33, K::TXD}, {F0602B, "2", GU, 53, K::DAT},
    {F0602B, "8A", GU, 54, K::DAT}, {F0602B, "8B", GU, 55, K::DAT}, {F0602B, "9", GU, 56, K::DAT},
    {F0602B, "4", GU, 62, K::NUM},

    {F0603B, "1", GU, 26, K::YN1}, {F0603B, "3", GU, 27, K::YNW}, {F0603B, "4", GU, 28, K::CH1},
    {F0603B, "5", GU, 29, K::CH1}, {F0603B, "6", GU, 53, K::DAT}, {F0603B, "2", GU, 62, K::NUM},

    {F0702A, "1", GU, 26, K::YN1}, {F0702A, "2", GU, 27, K::YNW}, {F0702A, "3", GU, 28, K::YN1},
    {F0702A, "4", GU, 29, K::YN1}, {F0702A, "5", GU, 30, K::YN1},

    {F0703A, "1", GU, 26, K::YN1}, {F0703A, "2", GU, 27, K::YNW}, {F0703A, "3", GU, 28, K::YN1},
    {F0703A, "4", GU, 29, K::YN1}, {F0703A, "5", GU, 30, K::YN1},

    {F0702B, "6", GU, 31, K::YNW}, {F0702B, "7", GU, 32, K::YNW}, {F0702B, "8", GU, 33, K::YNW},
    {F0702B, "12", GU, 37, K::YNW}, {F0702B, "13", GU, 38, K::YNW}, {F0702B, "14", GU, 39, K::YNW},

    {F0802, "1A", GU, 7, K::TX}, {F0802, "4", GU, 26, K::YN1}, {F0802, "12", GU, 27, K::YNW},
    {F0802, "10", GU, 51, K::TX}, {F0802, "11", GU, 54, K::DAT}, {F0802, "9", GU, 57, K::TX},
    {F0802, "8", GU, 58, K::TX}, {F0802, "5A", GU, 59, K::AM0}, {F0802, "5B", GU, 60, K::AM0},
    {F0802, "5C", GU, 61, K::AM0}, {F0802, "1B", GU, 62, K::NUM}, {F0802, "1C", GU, 63, K::NUM},

    {F0902, "7", GU, 26, K::YN1}, {F0902, "2", GU, 50, K::TX}, {F0902, "3", GU, 57, K::TX},
    {F0902, "1", GU, 59, K::AM0}, {F0902, "4", GU, 60, K::AM0}, {F0902, "5", GU, 61, K::AM0},
    {F0902, "6", GU, 62, K::NUM},

    {F0903, "1A", GU, 50, K::TX}, {F0903, "1B", GU, 51, K::TX}, {F0903, "1C", GU, 52, K::TX},
    {F0903, "2A", GU, 57, K::TX}, {F0903, "2B", GU, 74, K::TX}, {F0903, "2C", GU, 75, K::TX},
    {F0903, "3", GU, 59, K::AM0}, {F0903, "4", GU, 60, K::AM0},

    {F1002A, "1", GU, 26, K::YN1}, {F1002A, "5", GU, 28, K::TXD}, {F1002A, "3", GU, 59, K::AM0},
    {F1002A, "4A", GU, 62, K::NUM, 62}, {F1002A, "4C", GU, 63, K::NUM, 62},
    {F1002A, "4D", GU, 64, K::NUM, 64}, {F1002A, "4F", GU, 65, K::NUM, 65},
    {F1002A, "4G", GU, 66, K::NUM, 65}, {F1002A, "4B", GU, 69, K::PC1, 62},
    {F1002A, "4E", GU, 70, K::PC1, 64}, {F1002A, "4H", GU, 71, K::PC1, 65},

    {F1002B, "7", GU, 30, K::YN1}, {F1002B, "8", GU, 31, K::YNW}, {F1002B, "13", GU, 33, K::TXD},
    {F1002B, "14", GU, 34, K::YNW}, {F1002B, "10", GU, 57, K::TX}, {F1002B, "15", GU, 58, K::TX},
    {F1002B, "12", GU, 60, K::AM0}, {F1002B, "11", GU, 67, K::NUM},

    {F1003, "1", GU, 26, K::YN1}, {F1003, "2", GU, 27, K::YNW}, {F1003, "5", GU, 28, K::TXD},
    {F1003, "7", GU, 29, K::CH1}, {F1003, "9", GU, 30, K::TXD}, {F1003, "3A", GU, 50, K::TX},
    {F1003, "3B", GU, 51, K::TX}, {F1003, "6", GU, 59, K::AM0}, {F1003, "8G", GU, 60, K::AM0, 67},
    {F1003, "4A", GU, 62, K::NUM}, {F1003, "4B", GU, 63, K::NUM}, {F1003, "8A", GU, 64, K::NUM, 64},
    {F1003, "8C", GU, 65, K::NUM, 64}, {F1003, "8D", GU, 66, K::NUM, 66},
    {F1003, "8F", GU, 67, K::NUM, 67}, {F1003, "8B", GU, 69, K::PC1, 64},
    {F1003, "8E", GU, 70, K::PC1, 66}, {F1003, "8H", GU, 71, K::PC1, 67},

    // Oxygen form 484.03: in 004010 only question 2.
    {F48403, "1A", GX, 22, K::AM1}, {F48403, "1B", GX, 23, K::PC1}, {F48403, "1C", GX, 24, K::DAT},
    {F48403, "2", GX, 20, K::TX, 0, Only::Code123Both}, {F48403, "3", GX, 26, K::TX, 0, Only::Code123},
    {F48403, "4", GX, 5, K::CHW}, {F48403, "5", GX, 14, K::NZ}, {F48403, "6A", GX, 17, K::AM1},
    {F48403, "6B", GX, 18, K::PC1}, {F48403, "6C", GX, 19, K::DAT}, {F48403, "7", GX, 27, K::YN3},
};

// The decimal integer at the start of a field: leading blanks, an optional
// sign, then digits up to the first other character; 0 without digits. A
// negative number keeps its sign when written.
long long leading_integer(std::string_view text) {
    // For example " -12A" gives -12, "007" gives 7, and "A12" gives 0 because no digit comes
    // first.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // Takes at most one sign and steps past it in the same expression. After "--5" the second sign
    // is no digit, so the result is 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Keeps the value from overflowing: once it has reached 15 digits, further digits are
        // passed over without being added. The largest result is therefore 999999999999999.
        if (value < 100000000000000LL) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// The FRM elements after FRM01 (FRM02 to FRM05) for one answer; all empty
// when the answer gives no segment.
using FrmElements = std::array<std::string, 4>;

// Turns one answer into the elements FRM02 to FRM05, held at indexes 0 to 3. The caller passes a
// non-empty answer, since the first character decides the placing for several kinds. The answer is
// taken by value because that character may be rewritten here.
FrmElements place_answer(Kind kind, Source source, std::string answer) {
    FrmElements e;
    switch (kind) {
    case Kind::YN1: case Kind::YNW: case Kind::CH1: case Kind::CHW: case Kind::TXD:
        // Must come before yes_no_w is worked out, so that an answer beginning with "D" counts as
        // "W" and goes to FRM02 for YN1 and YNW. The kinds not listed keep their text as read.
        if (answer[0] == 'D') answer[0] = 'W';
        break;
    default:
        break;
    }
    const bool yes_no_w = answer[0] == 'Y' || answer[0] == 'N' || answer[0] == 'W';
    switch (kind) {
    case Kind::YN1:
        if (yes_no_w) e[0] = answer.substr(0, 1);
        else e[1] = answer;
        break;
    case Kind::YNW:
        if (yes_no_w) e[0] = answer;
        else e[1] = answer;
        break;
    case Kind::CH1: e[0] = answer.substr(0, 1); break;
    case Kind::CHW: e[0] = answer; break;
    case Kind::TXD: case Kind::TX: e[1] = answer; break;
    case Kind::DAT: e[2] = answer; break;
    // This kind always yields a number, "0" when the field has no leading digits, so it always
    // gives a segment. Questions that must not show a zero rely on unless_zero, which FRM_2440
    // tests before calling this.
    case Kind::NUM: e[1] = std::to_string(leading_integer(answer)); break;
    case Kind::AM0: e[1] = implied_decimal(answer, 0); break;
    case Kind::AM1: {
        std::string amount = implied_decimal(answer, 1);
        // Leaving the element empty is how a zero is suppressed: write_frm writes nothing when all
        // four elements are empty.
        if (amount != "0") e[1] = amount;
        break;
    }
    case Kind::PC1: {
        std::string amount = implied_decimal(answer, 1);
        // A zero percentage from GU0 is still written, because the GU0 questions have their own
        // condition in unless_zero where they need one. From GX0 a zero leaves all elements empty,
        // and so no segment.
        if (source == Source::GU0 || amount != "0") e[3] = amount;
        break;
    }
    case Kind::NZ: e[1] = emc::skip_zeros(answer); break;
    case Kind::YN3: break;  // written by the caller, one segment per character
    }
    return e;
}

// Writes one FRM, or nothing when the answer produced no element. This check lets place_answer
// reject a value just by leaving its result empty.
void write_frm(ProfRun& run, std::string_view number, const FrmElements& elements) {
    bool any = false;
    for (const std::string& e : elements) any = any || !e.empty();
    if (!any) return;
    auto& seg = run.seg;
    seg.add("FRM");
    seg.add(number);
    // Empty elements are added too, since they hold the positions: a date at index 2 reaches FRM04
    // only after the empty FRM02 and FRM03.
    for (const std::string& e : elements) seg.add(e);
    seg.emit_segment(1, 0);
}

}  // namespace

// Collects the line's payers into a fixed array. Entries that are not filled keep empty strings,
// and SVD_2430 takes the first empty payer identifier as the end of the list, so no count is
// returned.
AdjudicationList build_adjudication_list(ProfRun& run) {
    AdjudicationList list{};
    emc::ClaimTable& table = run.emc;
    const int line = table.current(rt::FA0);
    // Without a current FA0 record there is no line to match parents against. The list goes back
    // empty and the FC1 cursor is not moved.
    if (line == 0) return list;
    int n = 0;
    // The size test comes after the record test, so the walk also ends once 26 entries are filled.
    // Further payers of the line are then not read.
    for (int r = table.select_EMC_record(rt::FC1, emc::kFirst); r != 0 && n < kAdjudicationListSize;
         r = table.select_EMC_record(rt::FC1, emc::kNext)) {
        // The walk covers FC1 records of other lines as well. The index n moves only after this
        // test, so the entries of the line stand next to each other from index 0.
        if (table.EMC_parent(r) != line) continue;
        AdjudicationEntry& e = list[static_cast<std::size_t>(n++)];
        e.key = cut_to(table.field_at(r, 5), 5);
        e.payer_identifier = cut_to(table.field_at(r, 6), 30);
        e.procedure_code = cut_to(table.field_at(r, 7), 48);
        e.procedure_qualifier = cut_to(table.field_at(r, 8), 2);
        for (int m = 0; m < 4; ++m) e.modifiers[static_cast<std::size_t>(m)] = cut_to(table.field_at(r, 9 + m), 2);
        // The length limit is applied to the converted text, not to the raw field, so a decimal
        // point counts toward the 14 characters.
        e.paid_amount = cut_to(implied_decimal(table.field_at(r, 13), 2), 14);
        e.paid_units = cut_to(implied_decimal(table.field_at(r, 14), 3), 14);
        e.line_number_reference = cut_to(table.field_at(r, 15), 6);
        e.adjudication_date = cut_to(table.field_at(r, 16), 8);
        e.procedure_description = cut_to(table.field_at(r, 17), 80);
        e.remaining_amount = cut_to(implied_decimal(table.field_at(r, 18), 2), 14);
    }
    return list;
}

void SVD_2430(ProfRun& run) {
    // Most claims carry no line adjudication at all: no list to build (the
    // FC1 cursor stays where the walk would leave it, on no record).
    if (run.emc.count(rt::FC1) == 0) return;
    // The entries own their strings, so what is written below does not depend on where the FC1
    // cursor stands while the adjustments are looked up.
    const AdjudicationList list = build_adjudication_list(run);
    for (const AdjudicationEntry& entry : list) {
        // Ends the loop at the unused tail of the list, but also at a real record without a payer
        // identifier. Payers after such a record are not written.
        if (entry.payer_identifier.empty()) break;
        write_svd(run, entry);
        // The adjustments follow their own SVD, found through this entry's key, so the calls in
        // this loop must stay in the order SVD, CAS, DTP, AMT.
        write_adjustment_cas(run, emc::build_line_adjustment_table(run.emc, entry.key));
        DTP_2300(run, "573", "D8", entry.adjudication_date);
        if (run.Is5010()) AMT_2300(run, "EAF", entry.remaining_amount);
    }
}

// The cut to six characters comes before the filtering, so punctuation uses up places: "01.02.A"
// is cut to "01.02." and gives "0102". Letter case is kept, and "01.02a" gives "0102a", which
// matches no form.
std::string normalize_form_identifier(const std::string& identifier) {
    std::string out;
    for (char c : std::string_view(identifier).substr(0, 6)) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (letter || digit) out += c;
    }
    return out;
}

int find_form(const std::string& normalized) {
    // Only a sixth character is ignored: "0102AB" finds "0102A". Shorter forms must match exactly,
    // so "0302A" does not find "0302". An empty identifier finds nothing, as every entry of kForms
    // has text.
    const std::string_view wanted = std::string_view(normalized).substr(0, 5);
    for (int i = 0; i < kFormCount; ++i) {
        if (kForms[i].substr(0, 5) == wanted) return i;
    }
    return -1;
}

void LQ_2440(ProfRun& run) {
    auto& state = run.line_adjudication;
    // Cleared before anything can return, so that a line without a known form does not make
    // FRM_2440 answer the form of the line before it.
    state.current_form = -1;
    state.form_identifier.clear();
    state.normalized_form_identifier.clear();

    // A form named in GU0 takes precedence; GX0 is consulted only when this field is empty.
    std::string identifier = run.field(rt::GU0, 73);
    if (identifier.empty()) {
        if (!run.Is5010()) {
            const std::string reason = run.field(rt::GX0, 20);
            // The same test FRM_2440 makes for question 2, the one question of this form written
            // in 004010. Without it an LQ could be written with no FRM after it.
            if (!reason.empty() && (reason[0] == '1' || reason[0] == '2' || reason[0] == '3')) identifier = "48403";
        } else if (!run.field(rt::GX0, 1).empty()) {
            identifier = "484.03";
        }
    }
    if (identifier.empty()) return;

    state.form_identifier = cut_to(identifier, 6);
    state.normalized_form_identifier = normalize_form_identifier(state.form_identifier);
    const int form = find_form(state.normalized_form_identifier);
    // For an unknown form the two identifiers stay set in the state, but current_form stays -1, so
    // neither LQ nor FRM is written.
    if (form < 0) return;
    state.current_form = form;

    auto& seg = run.seg;
    seg.add("LQ");
    seg.add("UT");
    // For "484.03" this writes "484.03" in 005010 and "48403" in 004010.
    seg.add(run.Is5010() ? state.form_identifier : state.normalized_form_identifier);
    seg.emit_segment(1, 0);
}

// Walks the whole question table and writes the rows of the chosen form in table order. It depends
// on LQ_2440 having run for the same line, since that call sets current_form.
void FRM_2440(ProfRun& run) {
    const int form = run.line_adjudication.current_form;
    if (form < 0) return;
    const bool is5010 = run.Is5010();
    for (const Question& q : kQuestions) {
        if (q.form != form) continue;
        const std::string answer = run.field(q.source == GU ? rt::GU0 : rt::GX0, q.field);
        if (answer.empty()) continue;
        if (q.form == F48403 && !is5010 && q.only != Only::Code123Both) continue;
        if ((q.only == Only::Code123 || q.only == Only::Code123Both) &&
            !(answer[0] == '1' || answer[0] == '2' || answer[0] == '3')) {
            continue;
        }
        // For form 1002A, question "4B" reads a percentage from field 69 but is skipped when field
        // 62 holds "000" or no leading number. The tested field is always read from GU0.
        if (q.unless_zero != 0 && leading_integer(run.field(rt::GU0, q.unless_zero)) == 0) continue;

        if (q.kind == Kind::YN3) {
            // Questions 7, 8 and 9 from the first three characters.
            static constexpr const char* kNumbers[] = {"7", "8", "9"};
            for (std::size_t k = 0; k < 3 && k < answer.size(); ++k) {
                // A character that is neither Y nor N is skipped without shifting the others: "Y
                // N" gives question 7 as "Y" and question 9 as "N", and nothing for question 8.
                if (answer[k] != 'Y' && answer[k] != 'N') continue;
                write_frm(run, kNumbers[k], FrmElements{std::string(1, answer[k]), "", "", ""});
            }
            continue;
        }
        write_frm(run, q.number, place_answer(q.kind, q.source, answer));
    }
}

}  // namespace prof
