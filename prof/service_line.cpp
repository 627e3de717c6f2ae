// SPDX-License-Identifier: Apache-2.0
#include "prof/service_line.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "emc/conversions.h"
#include "prof/line_adjudication.h"
#include "prof/line_drug_providers.h"
#include "prof/run_context.h"
#include "prof/segment_helpers.h"
#include "x12out/line_segments.h"

namespace prof {

namespace {

namespace rt = emc::rt;
using emc::implied_decimal;

bool in_list(std::string_view value, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

char component(const ProfRun& run) { return run.seg.delimiters().component; }

// Calls visit(record) for every record of a repeating type (JA6, JAN, ...)
// whose parent is the current line, in file order, until visit returns false.
// No cursor moves.
template <class Visit>
void for_each_line_record(ProfRun& run, emc::RecordType type, Visit visit) {
    const int line = run.emc.current(rt::FA0);
    if (line == 0) return;
    for (int r = run.emc.first(type); r != 0; r = run.emc.next_of(r)) {
        // A visitor returns true for records it passes over, so that the walk goes on to the next
        // one; false ends the whole walk.
        if (run.emc.EMC_parent(r) == line && !visit(r)) return;
    }
}

// A byte range of a stored record; bytes beyond the end of a short record
// read as blanks, as its fields do.
struct ByteRange {
    std::size_t offset;
    std::size_t length;
};

std::string bytes_of(std::string_view record, ByteRange range) {
    // Starting from blanks gives both sides equal length. For the range 84, 161 and a record of
    // 100 bytes, 16 bytes are copied and 145 stay blank.
    std::string out(range.length, ' ');
    // substr throws when the offset lies beyond the end, so such a range is left as blanks.
    if (range.offset < record.size()) {
        std::string_view part = record.substr(range.offset, range.length);
        std::copy(part.begin(), part.end(), out.begin());
    }
    return out;
}

// Whether the line's own record of a type says something the claim's record
// of that type did not: always when forced; never when the claim's record is
// this record or a later one; otherwise when the raw texts differ in one of
// the ranges.
bool line_record_differs(ProfRun& run, int line_rec, int claim_rec, std::string_view force_flag,
                         std::span<const ByteRange> ranges) {
    if (force_flag == "Y") return true;
    if (claim_rec >= line_rec) return false;
    std::string_view line_text = run.emc.EMC_record_text(line_rec);
    std::string_view claim_text = run.emc.EMC_record_text(claim_rec);
    for (const ByteRange& range : ranges) {
        if (bytes_of(line_text, range) != bytes_of(claim_text, range)) return true;
    }
    return false;
}

// Certification type codes of CR3 and CR5.
std::string certification_type(const std::string& code) {
    // Codes other than these three, an empty one included, pass through unchanged; both callers
    // cut the result to one character.
    if (code == "1") return "I";
    if (code == "2") return "S";
    if (code == "3") return "R";
    return code;
}

// Appends a condition indicator list as CRC segments: CRC01, CRC02 and up to
// per_segment codes each; max_segments segments at most.
void write_crc_lists(ProfRun& run, const char* category, const char* answer,
                     const std::vector<std::string>& codes, std::size_t per_segment,
                     std::size_t max_segments, std::size_t min_length) {
    auto& seg = run.seg;
    for (std::size_t s = 0; s < max_segments; ++s) {
        std::size_t from = s * per_segment;
        // The first segment is built even for an empty list. The ambulance caller relies on the
        // minimum length for that case, CRC*07*N being exactly 8 characters, while the equipment
        // caller passes 0 and tests for an empty list itself.
        if (s > 0 && from >= codes.size()) break;
        seg.add("CRC");
        seg.add(category);
        seg.add(answer);
        // Seven codes at five a segment give one CRC with five and one with two; codes beyond
        // per_segment times max_segments are not written.
        for (std::size_t i = from; i < codes.size() && i < from + per_segment; ++i) seg.add(codes[i]);
        seg.emit_segment(1, min_length);
    }
}

// "Y" puts the code in the yes list, "N" in the no list, anything else in none.
void yes_no(const std::string& answer, const char* code, std::vector<std::string>& yes,
            std::vector<std::string>& no) {
    if (answer == "Y") yes.emplace_back(code);
    else if (answer == "N") no.emplace_back(code);
}

}  // namespace

// ---- LX and the professional service ----------------------------------------

void LX_2400(ProfRun& run, int line_number) { x12out::write_LX(run, line_number); }

std::string procedure_composite(ProfRun& run, std::string_view qualifier, std::string_view procedure) {
    const char c = component(run);
    std::string composite;
    composite.reserve(64);
    composite.append(qualifier).append(1, c).append(procedure);
    int modifiers = 0;
    // The first empty modifier ends the list: with fields 10 and 12 filled and 11 empty only field
    // 10 is used.
    for (int f : {10, 11, 12, 36}) {
        std::string_view modifier = run.view(rt::FA0, f);
        if (modifier.empty()) break;
        composite.append(1, c).append(modifier);
        ++modifiers;
    }
    std::string_view description = run.view(rt::FB0, 68);
    if (run.Is5010() && !description.empty()) {
        // The description is the seventh component, so a separator stands in for each absent
        // modifier before its own one. One modifier leaves three of these, as in
        // HC:99213:25::::TEXT where the component separator is a colon.
        composite.append(static_cast<std::size_t>(4 - modifiers), c);
        composite.append(1, c).append(description.substr(0, 80));
    }
    return composite;
}

std::string diagnosis_pointers(ProfRun& run) {
    const char c = component(run);
    std::string_view pointers = run.view(rt::FA0, 88);
    std::string pointer_list;
    for (std::size_t k = 0; k < 4 && pointers.size() > 2 * k; ++k) {
        // Each pointer is two characters wide with blanks allowed: "1 2 " becomes 1 and 2, while a
        // blank pair ends the list, so "01  03" gives only 01.
        std::string_view pair = emc::trim_both_view(pointers.substr(2 * k, 2));
        if (pair.empty()) break;
        if (k > 0) pointer_list += c;
        pointer_list += pair;
    }
    return pointer_list;
}

void SV1_2400(ProfRun& run) {
    const bool is5010 = run.Is5010();
    auto& seg = run.seg;

    std::string_view procedure = run.view(rt::FA0, 78);
    if (procedure.empty()) procedure = run.view(rt::FA0, 9);
    // Kept for SV5_2400, which repeats the code; SV1_2400 therefore has to run before it on every
    // line.
    run.line.procedure_code.assign(procedure);

    std::string composite;
    if (!procedure.empty()) {
        std::string_view qualifier = run.view(rt::FA0, 79);
        if (qualifier.empty()) qualifier = "HC";
        if (is5010 && qualifier == "ZZ") qualifier = "ER";
        composite = procedure_composite(run, qualifier, procedure);
    }

    seg.add("SV1");
    seg.add(composite);                                  // SV101
    seg.add(implied_decimal(run.view(rt::FA0, 87), 2));  // SV102
    std::string_view minutes = run.view(rt::FA0, 19);
    // Filled minutes win over the unit count: MJ and the minutes take SV103 and SV104, and fields
    // 80 and 84 are then not read. Only the exact text 0000 counts as zero.
    if (!minutes.empty() && minutes != "0000") {
        seg.add("MJ");                         // SV103
        seg.add(implied_decimal(minutes, 0));  // SV104
    } else {
        std::string_view unit = run.view(rt::FA0, 80);
        if (unit.empty()) unit = "UN";
        if (is5010 && unit == "F2") unit = "UN";
        seg.add(unit);
        seg.add(implied_decimal(run.view(rt::FA0, 84), 2));
    }
    std::string_view place = run.view(rt::FA0, 7);
    // A place of service equal to the claim's is left empty, so claim_place_of_service must be set
    // before the lines are written.
    seg.add(place != run.claim.claim_place_of_service ? place : std::string_view());  // SV105
    seg.add(is5010 ? std::string_view() : run.view(rt::FA0, 8));  // SV106: not used in 005010

    seg.add(diagnosis_pointers(run));                                    // SV107
    seg.add("");                                                         // SV108
    seg.add(starts_with(run.view(rt::FA0, 20), "Y") ? "Y" : "");         // SV109
    seg.add("");                                                         // SV110
    seg.add(starts_with(run.view(rt::FB0, 22), "Y") ? "Y" : "");         // SV111
    seg.add(starts_with(run.view(rt::FB0, 23), "Y") ? "Y" : "");         // SV112
    seg.add("");                                                         // SV113
    seg.add("");                                                         // SV114
    seg.add(starts_with(run.view(rt::FB0, 21), "0") ? "0" : "");         // SV115
    seg.emit_segment(1, 0);
}

void SV5_2400(ProfRun& run) {
    const bool is5010 = run.Is5010();
    std::string days = implied_decimal(run.view(rt::FB0, 44), 0);
    // The day count decides about the whole segment: empty or zero days mean no SV5, whatever
    // amounts are filled.
    if (days.empty() || days == "0") return;
    auto& seg = run.seg;
    auto amount = [&](int f) {
        std::string value = implied_decimal(run.view(rt::FB0, f), 2);
        // A zero amount is omitted in 004010 and sent as 0 in 005010.
        return !is5010 && value == "0" ? std::string() : value;
    };
    seg.add("SV5");
    seg.add(std::string("HC") + component(run) + run.line.procedure_code);
    seg.add("DA");
    seg.add(days);
    seg.add(amount(46));
    seg.add(amount(45));
    std::string frequency = run.field(rt::FB0, 47);
    seg.add(starts_with(frequency, "0") ? std::string() : frequency);
    seg.emit_segment(1, 0);
}

void PWK_2400(ProfRun& run) {
    const int limit = run.Is5010() ? 10 : 1;  // what loop 2400 allows
    int taken = 0;
    for_each_line_record(run, rt::JA6, [&](int r) {
        // JA6 records also carry K3 and NTE entries, told apart by field 5; see K3_2400 and
        // NTE_2400.
        if (run.emc.field_at(r, 5) != "PWK") return true;
        std::string control = run.emc.field_at(r, 10);
        auto& seg = run.seg;
        seg.add("PWK");
        seg.addf("%.2s", run.emc.field_at(r, 6).c_str());
        seg.addf("%.2s", run.emc.field_at(r, 7).c_str());
        seg.add("");
        seg.add("");
        // PWK05 and PWK06 are added together or not at all, so no qualifier is sent without a
        // control number.
        if (!control.empty()) {
            std::string qualifier = run.emc.field_at(r, 8);
            seg.addf("%.2s", qualifier.empty() ? "AC" : qualifier.c_str());
            seg.addf("%.80s", control.c_str());
        }
        seg.emit_segment(1, 7);
        // Only PWK records count towards the limit. With a limit of 1 the first one makes this 1 <
        // 1, which is false and ends the walk.
        return ++taken < limit;
    });
}

// ---- Ambulance, spinal manipulation and equipment certifications ------------

namespace {

// The line's GA0 when CR1 and the ambulance CRC may repeat it at line level:
// the claim has an ambulance record, the line's transport reason is filled and
// the line's record says something new (or is forced by force_field).
bool line_ambulance_differs(ProfRun& run, int force_field, std::span<const ByteRange> ranges) {
    const int claim_rec = run.diagnoses.ambulance_record;
    // With no claim ambulance record there is nothing to compare with, and the line segment is not
    // written even when forced.
    if (claim_rec == 0) return false;
    std::string reason;
    int line_rec = run.emc.get_EMC_field(rt::GA0, emc::kCurrent, 15, reason);
    if (line_rec == 0 || reason.empty()) return false;
    return line_record_differs(run, line_rec, claim_rec, run.view(rt::FB0, force_field), ranges);
}

}  // namespace

void CR1_2400(ProfRun& run) {
    const bool is5010 = run.Is5010();
    // Unless the line is forced, only a change inside these ranges makes CR1 repeat at line level.
    // Byte 43 counts in 004010 alone.
    static constexpr ByteRange k4010[] = {{39, 3}, {43, 1}, {51, 1}, {53, 244}};
    static constexpr ByteRange k5010[] = {{39, 3}, {51, 1}, {53, 244}};
    if (!line_ambulance_differs(run, 49, is5010 ? std::span<const ByteRange>(k5010) : std::span<const ByteRange>(k4010)))
        return;

    auto& seg = run.seg;
    std::string weight = run.field(rt::GA0, 5);
    seg.add("CR1");
    seg.add(weight.empty() ? "" : "LB");                                  // CR101
    seg.addf("%.10s", weight.c_str());                                    // CR102
    seg.addf("%.1s", is5010 ? "" : run.field(rt::GA0, 7).c_str());        // CR103
    seg.addf("%.1s", run.field(rt::GA0, 15).c_str());                     // CR104
    seg.add("DH");                                                        // CR105
    std::string distance = run.field(rt::GA0, 17);
    // Drops a zero decimal: 0012.0 becomes 0012 and then 12 when added below. The text .0 becomes
    // empty here, which is why the default of 0 is set afterwards.
    if (distance.size() > 1 && distance.compare(distance.size() - 2, 2, ".0") == 0) {
        distance.resize(distance.size() - 2);
    }
    if (distance.empty()) distance = "0";
    seg.add(emc::skip_zeros_keep_one(distance));                          // CR106
    seg.add("");  // CR107, CR108 (address information): not used by the guides
    seg.add("");
    seg.add(emc::trim_leading(run.view(rt::GA0, 20)));                   // CR109
    seg.add(emc::trim_leading(run.view(rt::GA0, 21)));                   // CR110
    seg.emit_segment(1, 0);
}

void CR2_2400(ProfRun& run) {
    if (run.Is5010()) return;
    const int claim_rec = run.diagnoses.spinal_manipulation_record;
    if (claim_rec == 0) return;
    std::string condition;
    int line_rec = run.emc.get_EMC_field(rt::GC0, emc::kCurrent, 11, condition);
    std::string description = run.field(rt::GC0, 14);
    std::string xray = run.field(rt::GC0, 15);
    if (line_rec == 0 || (condition.empty() && description.empty() && xray.empty())) return;
    static constexpr ByteRange kRanges[] = {{74, 1}, {84, 161}};
    if (!line_record_differs(run, line_rec, claim_rec, run.view(rt::FB0, 50), kRanges)) return;

    auto& seg = run.seg;
    seg.add("CR2");
    for (int i = 1; i <= 7; ++i) seg.add("");  // CR201-CR207
    seg.add(condition);                         // CR208
    seg.add("");                                // CR209
    seg.add(emc::trim_trailing(std::string_view(description).substr(0, 80)));  // CR210
    // The size test keeps substr within the text. A description of 100 characters gives 80 to
    // CR210 and 20 to CR211 before trimming; anything beyond 160 is dropped.
    seg.add(description.size() > 80 ? emc::trim_trailing(std::string_view(description).substr(80, 80))
                                     : std::string());                         // CR211
    seg.add(xray);                                                             // CR212
    seg.emit_segment(1, 0);
}

void CR3_2400(ProfRun& run) {
    std::string type = run.field(rt::GU0, 4);
    std::string duration = run.field(rt::GU0, 21);
    if (type.empty() && duration.empty()) {
        // The GX0 pair is used only in 005010, because in 004010 the same two fields go out
        // through CR5_2400. Type and duration are taken as a pair, so a GU0 with just one of them
        // is not completed from GX0.
        if (!run.Is5010()) return;
        type = run.field(rt::GX0, 4);
        duration = run.field(rt::GX0, 6);
        if (type.empty() && duration.empty()) return;
    }
    auto& seg = run.seg;
    seg.add("CR3");
    seg.addf("%.1s", certification_type(type).c_str());
    seg.add("MO");
    seg.add(emc::skip_zeros_keep_one(duration));
    seg.emit_segment(1, 0);
}

void CR5_2400(ProfRun& run) {
    if (run.Is5010()) return;
    std::string type = run.field(rt::GX0, 4);
    std::string duration = run.field(rt::GX0, 6);
    if (type.empty() && duration.empty()) return;
    std::string condition = run.field(rt::GX0, 26);
    if (condition == "1") condition = "R";
    else if (condition == "2") condition = "E";
    else if (condition == "3") condition = "S";
    std::string answers = run.field(rt::GX0, 27);
    auto answer = [&](std::size_t i, const char* code) {
        // Each position of the field answers one question, and a short field counts as no answer:
        // YNY gives 1, an empty element and 3.
        return answers.size() > i && answers[i] == 'Y' ? std::string(code) : std::string();
    };

    auto& seg = run.seg;
    seg.add("CR5");
    seg.addf("%.1s", certification_type(type).c_str());     // CR501
    seg.add(emc::skip_zeros_keep_one(duration));            // CR502
    for (int i = 3; i <= 9; ++i) seg.add("");               // CR503-CR509
    seg.add(implied_decimal(run.view(rt::GX0, 22), 1));    // CR510
    seg.add(implied_decimal(run.view(rt::GX0, 23), 1));    // CR511
    seg.add(condition);                                     // CR512
    seg.add(answer(0, "1"));                                // CR513
    seg.add(answer(1, "2"));                                // CR514
    seg.add(answer(2, "3"));                                // CR515
    seg.emit_segment(1, 0);
}

void CRC_2400_AMB(ProfRun& run) {
    const bool is5010 = run.Is5010();
    // These ranges differ from those of CR1_2400, so a line may repeat one of the two segments
    // without the other; each also has its own force field, 49 there and 51 here.
    static constexpr ByteRange k4010[] = {{42, 1}, {44, 7}, {52, 1}, {299, 1}};
    static constexpr ByteRange k5010[] = {{42, 1}, {46, 5}, {52, 1}, {320, 1}};
    if (!line_ambulance_differs(run, 51, is5010 ? std::span<const ByteRange>(k5010) : std::span<const ByteRange>(k4010)))
        return;

    // Code 01 always lands in one of the lists, since anything but a Y there counts as no. The
    // other answers go through yes_no and may appear in neither.
    std::vector<std::string> yes, no;
    (starts_with(run.view(rt::GA0, 6), "Y") ? yes : no).emplace_back("01");
    if (!is5010) {
        yes_no(run.field(rt::GA0, 8), "02", yes, no);
        yes_no(run.field(rt::GA0, 9), "03", yes, no);
    }
    yes_no(run.field(rt::GA0, 10), "04", yes, no);
    yes_no(run.field(rt::GA0, 11), "05", yes, no);
    yes_no(run.field(rt::GA0, 12), "06", yes, no);
    yes_no(run.field(rt::GA0, 13), "07", yes, no);
    yes_no(run.field(rt::GA0, 14), "08", yes, no);
    yes_no(run.field(rt::GA0, 16), "09", yes, no);
    if (is5010) yes_no(run.field(rt::GA0, 26), "12", yes, no);
    if (!is5010) yes_no(run.field(rt::GA0, 24), "60", yes, no);

    // At most ten codes can gather in 004010 and eight in 005010, so two segments of five hold
    // them all.
    write_crc_lists(run, "07", "Y", yes, 5, 2, 8);
    write_crc_lists(run, "07", "N", no, 5, 2, 8);
}

void CRC_2400_HOSPICE(ProfRun& run) {
    std::string hospice = run.field(rt::FA0, 40);
    // The cast matters where char is signed: bytes above 127 would be negative and pass for blanks
    // or control characters.
    if (hospice.empty() || static_cast<unsigned char>(hospice[0]) <= ' ') return;
    auto& seg = run.seg;
    seg.add("CRC");
    seg.add("70");
    seg.addf("%.1s", hospice.c_str());
    seg.add("65");
    seg.emit_segment(1, 0);
}

void CRC_2400_DMERC(ProfRun& run) {
    const bool is5010 = run.Is5010();
    if (!is5010) {
        std::string equipment = run.field(rt::GX0, 5);
        std::string answer38 = run.field(rt::GX0, 35);
        std::string answerP1 = run.field(rt::GX0, 20);
        if (!equipment.empty() || !answer38.empty() || !answerP1.empty()) {
            std::vector<std::string> yes, no;
            // The three answers are not a plain yes or no: N gives AL yes and 37 no, Y gives both
            // as no, and D gives 37 yes without an AL entry.
            if (equipment == "N") {
                yes.emplace_back("AL");
                no.emplace_back("37");
            } else if (equipment == "Y") {
                no.emplace_back("AL");
                no.emplace_back("37");
            } else if (equipment == "D") {
                yes.emplace_back("37");
            }
            yes_no(answer38, "38", yes, no);
            yes_no(answerP1, "P1", yes, no);
            // The empty lists are tested here because the minimum length is 0. Four codes at most,
            // AL, 37, 38 and P1, fit one segment.
            if (!yes.empty()) write_crc_lists(run, "11", "Y", yes, 4, 1, 0);
            if (!no.empty()) write_crc_lists(run, "11", "N", no, 4, 1, 0);
        }
    }

    std::string condition = run.field(rt::GU0, 6);
    std::string answer = run.field(rt::GU0, 24);
    // In 004010 GX0-35 has already been used above for code 38 under category 11, so it serves as
    // a substitute only in 005010, and only when both GU0 fields are empty.
    if (is5010 && condition.empty() && answer.empty()) answer = run.field(rt::GX0, 35);
    if (condition.empty() && answer.empty()) return;
    std::vector<std::string> yes, no;
    yes_no(condition, "ZV", yes, no);
    yes_no(answer, "38", yes, no);
    if (!yes.empty()) write_crc_lists(run, "09", "Y", yes, 2, 1, 0);
    if (!no.empty()) write_crc_lists(run, "09", "N", no, 2, 1, 0);
}

// ---- Dates ------------------------------------------------------------------

bool DTP_2400(ProfRun& run, std::string_view qualifier, std::string_view format, std::string_view date) {
    // Dental files send only these qualifiers. The test sits here so that write_line_dates can
    // offer a date without asking for the file type first.
    if (run.IsDental() && !in_list(qualifier, {"435", "096", "439", "452", "472", "573", "441", "446",
                                               "139", "196", "198"})) {
        return false;
    }
    // The mask is the text that stands for no date in each format. A range counts as missing only
    // when both halves are zero; a format not listed has no mask and is passed on even with an
    // empty date.
    std::string_view mask;
    if (format == "D8") mask = "00000000";
    else if (format == "RD8") mask = "00000000-00000000";
    else if (format == "RD6") mask = "000000-000000";
    else if (format == "DT") mask = "000000000001";
    else if (format == "TM") mask = "9900";
    if (!mask.empty() && starts_with(date, mask)) date = {};
    if (format == "TM" && (date == "  00" || date == "00")) date = {};
    // Without a date the segment is too short to be written.
    if (date.empty() && !mask.empty()) return false;
    auto& seg = run.seg;
    seg.add("DTP");
    seg.add(qualifier);
    seg.add(format);
    seg.add(date);
    // The minimum grows with the format. For D8 it is 18, and eight digits after DTP*472*D8* make
    // 19 characters, so a shorter date falls to or below the limit.
    return seg.emit_segment(1, mask.size() + 10);
}

void write_line_dates(ProfRun& run) {
    const bool is5010 = run.Is5010();
    const bool dental = run.IsDental();
    const ClaimLevelValueSet& claim = run.ClaimLevelValues;
    auto zero_or_blank = [](std::string_view date) { return date.empty() || date == "00000000"; };
    auto forced = [&](int flag_field) { return run.view(rt::FB0, flag_field) == "Y"; };
    // The second field is read only when the first is empty; zeros in the first count as filled
    // and are dropped later by DTP_2400.
    auto first_filled = [&](emc::RecordType a, int fa, emc::RecordType b, int fb) {
        std::string_view value = run.view(a, fa);
        return value.empty() ? run.view(b, fb) : value;
    };

    // 1. Service date or range, unless it repeats the claim's (dental) date.
    std::string_view from = run.view(rt::FA0, 5);
    if (!from.empty()) {
        std::string_view to = run.view(rt::FA0, 6);
        // An end date that is missing, zero or equal to the start gives a single D8 date instead
        // of a range.
        bool range = !to.empty() && to != from && to != "00000000";
        // Owns the text that date points to after a range is built, so it has to live until the
        // DTP_2400 call below.
        std::string range_text;
        std::string_view date = from;
        if (range) date = range_text.assign(from).append(1, '-').append(to);
        // Compared in the form in which it would be sent, so a line range matches only an
        // identical claim range and not a claim date equal to its start.
        bool allowed = date != claim.date_472;
        if (allowed && dental && is5010) {
            // A dental 005010 line omits the service date when EA0-62 is PB or when one of the two
            // FD0 dates that go out below as 196 and 198 is filled.
            allowed = run.view(rt::EA0, 62) != "PB" && zero_or_blank(run.view(rt::FD0, 70)) &&
                      zero_or_blank(run.view(rt::FD0, 71));
        }
        if (allowed) DTP_2400(run, "472", range ? "RD8" : "D8", date);
    }
    if (is5010) DTP_2400(run, "471", "D8", run.view(rt::FB0, 43));
    DTP_2400(run, "607", "D8", first_filled(rt::GU0, 20, rt::GX0, 11));
    DTP_2400(run, "463", "D8", first_filled(rt::GU0, 19, rt::GX0, 10));
    DTP_2400(run, "461", "D8", first_filled(rt::GU0, 22, rt::GX0, 12));
    std::string_view last_seen = run.view(rt::FB0, 48);
    if (!last_seen.empty() && (last_seen != claim.date_304 || forced(52))) {
        DTP_2400(run, "304", "D8", last_seen);
    }
    DTP_2400(run, "738", "D8", run.view(rt::FA0, 41));
    DTP_2400(run, "739", "D8", run.view(rt::FA0, 46));
    if (is5010) DTP_2400(run, "011", "D8", run.view(rt::FB0, 71));
    if (!is5010) {
        DTP_2400(run, "119", "D8", run.view(rt::GX0, 19));
        // A text comparison on the first three characters: 088 sorts above 000, while an empty or
        // blank field sorts below it.
        auto above_zero = [&](int f) { return run.view(rt::GX0, f).substr(0, 3).compare("000") > 0; };
        // Both tests share the date in GX0-24, so one date may go out twice, as 480 and as 481.
        if (above_zero(22)) DTP_2400(run, "480", "D8", run.view(rt::GX0, 24));
        if (above_zero(23)) DTP_2400(run, "481", "D8", run.view(rt::GX0, 24));
    }
    std::string_view xray = run.view(rt::GC0, 6);
    // An empty line date can pass this test when the claim has one; DTP_2400 then drops it, as for
    // the dates compared the same way below.
    if (xray != claim.date_455 || forced(53)) DTP_2400(run, "455", "D8", xray);
    if (!is5010) {
        std::string_view acute = run.view(rt::GC0, 12);
        if (acute != claim.date_453 || forced(54)) DTP_2400(run, "453", "D8", acute);
    }
    std::string_view initial = first_filled(rt::GC0, 5, rt::FB0, 70);
    if (initial != claim.date_454 || forced(55)) DTP_2400(run, "454", "D8", initial);
    if (dental) {
        if (is5010) DTP_2400(run, "139", "D8", run.view(rt::FD0, 69));
        DTP_2400(run, "441", "D8", run.view(rt::FD0, 14));
        std::string_view appliance = run.view(rt::FD0, 19);
        if (appliance != claim.date_452 || forced(56)) DTP_2400(run, "452", "D8", appliance);
        DTP_2400(run, "446", "D8", run.view(rt::FD0, 22));
        if (is5010) {
            DTP_2400(run, "196", "D8", run.view(rt::FD0, 70));
            DTP_2400(run, "198", "D8", run.view(rt::FD0, 71));
        }
    }
}

// ---- Quantities, measurements, contract -------------------------------------

void QTY_2400_PT(ProfRun& run) {
    if (!run.Is5010() || run.IsDental() || run.diagnoses.ambulance_record == 0) return;
    std::string patients = implied_decimal(run.view(rt::GA0, 40), 0);
    // A count goes out only from 2 upwards.
    if (patients.empty() || patients == "0" || patients == "1") return;
    auto& seg = run.seg;
    seg.add("QTY");
    seg.add("PT");
    seg.add(patients);
    seg.emit_segment(1, 7);
}

void QTY_2400_FL(ProfRun& run) {
    if (!run.Is5010() || run.IsDental()) return;
    std::string source = run.field(rt::FB0, 74);
    if (source.empty()) return;
    std::string quantity = implied_decimal(source, 3);
    if (quantity == "0") return;
    auto& seg = run.seg;
    seg.add("QTY");
    seg.add("FL");
    seg.add(quantity);
    seg.emit_segment(1, 7);
}

void MEA_2400(ProfRun& run) {
    const bool is5010 = run.Is5010();
    struct Row {
        const char* category;
        const char* qualifier;
        emc::RecordType type;
        int field;
        // Number of implied decimals in the stored digits, handed to implied_decimal.
        int decimals;
        bool only_004010;
    };
    // The order of the rows is the order of the segments, and each row gives at most one MEA; a
    // measurement is added by adding a row.
    static constexpr Row rows[] = {
        {"TR", "R1", rt::FA0, 42, 1, false},  {"TR", "R2", rt::FA0, 83, 1, false},
        {"OG", "R3", rt::FA0, 45, 0, false},  {"TR", "R4", rt::FA0, 47, 1, false},
        {"TR", "GRA", rt::GX0, 17, 1, true},  {"TR", "ZO", rt::GX0, 18, 1, true},
        {"TR", "HT", rt::GU0, 16, 0, false},
    };
    for (const Row& row : rows) {
        if (row.only_004010 && is5010) continue;
        std::string value = implied_decimal(run.view(row.type, row.field), row.decimals);
        if (value.empty() || value[0] == '0') continue;
        auto& seg = run.seg;
        seg.add("MEA");
        seg.add(row.category);
        seg.add(row.qualifier);
        seg.add(value);
        seg.emit_segment(1, 0);
    }
}

void CN1_2400(ProfRun& run) {
    if (run.IsDental() && !run.Is5010()) return;
    std::string type = run.field(rt::FB1, 29);
    if (type.empty()) return;
    auto& seg = run.seg;
    seg.add("CN1");
    seg.add(contract_type_code(type));
    seg.add(implied_decimal(run.view(rt::FB1, 30), 2));
    seg.add(implied_decimal(run.view(rt::FB1, 31), 2));
    seg.add(run.view(rt::FB1, 32));
    seg.add(implied_decimal(run.view(rt::FB1, 33), 2));
    seg.add(run.view(rt::FB1, 34));
    seg.emit_segment(1, 5);
}

// ---- References and amounts -------------------------------------------------

void build_line_code_list(ProfRun& run) {
    // Refills the list that REF_2400 searches, so it has to run for each line before REF_2400,
    // which would otherwise not see this line's references.
    emc::build_code_list(run.emc, emc::kLineCodes, false, run.line.line_code_list);
}

void REF_2400(ProfRun& run) {
    const bool is5010 = run.Is5010();
    const auto& list = run.line.line_code_list;
    const auto& claim_list = run.subscriber.ClaimCodeList;
    const ClaimLevelValueSet& claim = run.ClaimLevelValues;
    auto entry = [&](int i) -> const emc::CodeListEntry& { return list[static_cast<std::size_t>(i)]; };
    auto first = [&](const char* qualifier) { return emc::find_code(list, qualifier, "", 0); };
    // Walks the entries of a qualifier; write(entry) is called for the ones
    // that pass `keep`, each counting towards the limit.
    auto each = [&](const char* qualifier, int& taken, int limit, auto keep) {
        // The search is resumed at i + 1 after each hit, which walks the entries of one qualifier
        // in list order until the index turns negative or the limit is reached.
        for (int i = emc::find_code(list, qualifier, "", 0); i >= 0 && taken < limit;
             i = emc::find_code(list, qualifier, "", i + 1)) {
            const emc::CodeListEntry& e = entry(i);
            if (!keep(e)) continue;
            REF_2300_ID(run, qualifier, e.value, e.other_payer_id);
            ++taken;
        }
    };
    auto always = [](const emc::CodeListEntry&) { return true; };

    if (run.IsDental()) {
        int taken = 0;
        each("G3", taken, is5010 ? 5 : 1, always);
    }
    // The counter is shared: two 9F numbers leave no room for a G1, one leaves room for one.
    int payer_numbers = 0;  // 9F and G1 together
    const bool force_9F = run.view(rt::FB0, 57) == "Y";
    each("9F", payer_numbers, 2, [&](const emc::CodeListEntry& e) {
        // The claim's list is searched for the same qualifier and value; a number already known
        // there is repeated only when the line forces it.
        return force_9F || emc::find_code(claim_list, "9F", e.value, 0) < 0;
    });
    const bool force_G1 = run.view(rt::FB0, 58) == "Y";
    each("G1", payer_numbers, 2, [&](const emc::CodeListEntry& e) {
        return force_G1 || emc::find_code(claim_list, "G1", e.value, 0) < 0;
    });
    if (int i = first("6R"); i >= 0) REF_2300(run, "6R", entry(i).value);

    std::string mammography = run.field(rt::FA0, 31);
    // In 004010 the number is repeated even if it equals the claim's; in 005010 that takes the
    // flag.
    const bool force_EW = !is5010 || run.view(rt::FB0, 67) == "Y";
    if (!mammography.empty() && (mammography != claim.EW || force_EW)) REF_2300(run, "EW", mammography);
    std::string laboratory = run.field(rt::FA0, 34);
    if (!laboratory.empty() && (laboratory != claim.X4 || run.view(rt::FB0, 59) == "Y")) {
        REF_2300(run, "X4", laboratory);
    }
    if (int i = first("F4"); i >= 0) REF_2300(run, "F4", entry(i).value);
    if (int i = first("BT"); i >= 0) REF_2300(run, "BT", entry(i).value);
    if (!is5010) {
        int taken = 0;
        for (int i = first("1S"); i >= 0 && taken < 4; i = emc::find_code(list, "1S", "", i + 1), ++taken) {
            REF_2300(run, "1S", entry(i).value);
        }
        REF_2300(run, "TP", emc::skip_zeros(run.view(rt::GX0, 14)));
        // VP is looked up only when there is no OZ entry, so at most one of the two is sent.
        if (int i = first("OZ"); i >= 0) {
            REF_2300(run, "OZ", entry(i).value);
        } else if (int j = first("VP"); j >= 0) {
            REF_2300(run, "VP", entry(j).value);
        }
    }
}

void AMT_2400(ProfRun& run) {
    AMT_2300(run, "T", implied_decimal(run.view(rt::FB0, 72), 2));
    if (!run.Is5010()) {
        std::string approved = run.field(rt::FC0, 6);
        // A field starting with Z is passed on as a bare Z instead of being converted as a number.
        AMT_2300(run, "AAE", starts_with(approved, "Z") ? std::string("Z") : implied_decimal(approved, 2));
    }
    AMT_2300(run, "F4", implied_decimal(run.view(rt::FB0, 73), 2));
}

// ---- Free text and purchased service ----------------------------------------

void K3_2400(ProfRun& run) {
    if (run.IsDental() && !run.Is5010()) return;
    int taken = 0;
    for_each_line_record(run, rt::JA6, [&](int r) {
        if (run.emc.field_at(r, 5) != "K3") return true;
        auto& seg = run.seg;
        seg.add("K3");
        seg.addf("%.80s", run.emc.field_at(r, 10).c_str());
        // Any text is written, however short: a line K3 of one to four
        // characters is data of the line like a longer one, and the claim
        // K3 keeps such texts too.
        seg.emit_segment(1, 3);
        return ++taken < 10;
    });
}

void NTE_2400(ProfRun& run) {
    // Notes go out for professional files in both versions and for dental files in 004010 only,
    // the opposite of K3_2400, where dental files need 005010.
    if (run.IsDental() && run.Is5010()) return;
    const int limit = run.IsDental() ? 10 : 1;
    int taken = 0;
    for_each_line_record(run, rt::JA6, [&](int r) {
        if (run.emc.field_at(r, 5) != "NTE") return true;
        auto& seg = run.seg;
        seg.add("NTE");
        seg.addf("%.3s", run.emc.field_at(r, 9).c_str());
        seg.addf("%.80s", run.emc.field_at(r, 10).c_str());
        // A note code of three letters without text, such as NTE*ADD, is seven characters, the
        // minimum length passed here.
        seg.emit_segment(1, 7);
        return ++taken < limit;
    });
}

bool PS1_2400(ProfRun& run) {
    if (run.IsDental()) return false;
    std::string provider = run.field(rt::FB0, 75);
    if (provider.empty()) return false;
    auto& seg = run.seg;
    seg.add("PS1");
    seg.add(provider);
    seg.add(implied_decimal(run.view(rt::FB0, 69), 2));
    return seg.emit_segment(1, 0);
}

// ---- The line ---------------------------------------------------------------

void service_line_body(ProfRun& run, int line_number) {
    const auto& v = run.version;
    // Taken once at the start; FA0 must already be on the line when the function is called, since
    // every restore goes back to this record.
    const int line = run.emc.current(rt::FA0);
    // The line's writers read through the FA0 cursor; put it back on this
    // line after every group that walks records of its own.
    auto keep_line = [&] {
        if (run.emc.current(rt::FA0) != line) run.emc.select_EMC_record(rt::FA0, line);
    };

    // Has to come first: SV1_2400, build_line_code_list and PS1_2400 have their results stored in
    // run.line afterwards.
    run.line.clear();
    // Must see the right FA0, since only JAL records below the current line are taken; the
    // provider loops further down read this table.
    build_line_provider_table(run, run.LineProviderTable);
    keep_line();
    LX_2400(run, line_number);

    if (v.IsDental) {
        SV3_2400(run);
        TOO_2400(run, 5, 6);
        TOO_2400(run, 7, 8);
        TOO_2400(run, 9, 10);
        TOO_2400(run, 11, 12);
        keep_line();
    } else {
        // The calls stand in the order in which the segments appear in the output, so moving one
        // moves its segment.
        SV1_2400(run);
        SV5_2400(run);
        PWK_2400(run);
        CR1_2400(run);
        if (!v.Is5010) CR2_2400(run);
        CR3_2400(run);
        if (!v.Is5010) CR5_2400(run);
        CRC_2400_AMB(run);
        CRC_2400_HOSPICE(run);
        CRC_2400_DMERC(run);
    }

    write_line_dates(run);
    if (v.Is5010) {
        QTY_2400_PT(run);
        QTY_2400_FL(run);
    }
    MEA_2400(run);
    CN1_2400(run);

    build_line_code_list(run);
    keep_line();
    REF_2400(run);
    AMT_2400(run);

    K3_2400(run);
    NTE_2400(run);
    run.line.ps1_written = PS1_2400(run);

    // The return value gates the rest of the loop: CTP and REF are written only when LIN_2410
    // returns true.
    if (!v.IsDental && LIN_2410(run)) {
        CTP_2410(run);
        REF_2410(run);
    }
    keep_line();

    // Line provider loops, each from the line's provider table by role key.
    const ProviderEntry* entry = nullptr;
    // Sets entry as a side effect and returns whether it found one. In the conditions below it
    // must stand left of the NM1 call, since *entry is dereferenced there.
    auto entry_for = [&](const char* key) {
        int index = lookup_provider(run.LineProviderTable, key, 0);
        entry = index < 0 ? nullptr : &run.LineProviderTable[static_cast<std::size_t>(index)];
        return entry != nullptr;
    };
    if (run.billing.discrete_rendering_found && NM1_2420A(run, true)) {
        PRV_2420A(run);
        REF_2420A(run);
    }
    keep_line();
    if (entry_for("PSSL") && NM1_2420B(run, *entry)) REF_2420B(run, *entry);
    keep_line();
    if (entry_for("FACL") && NM1_2420C(run, *entry)) {
        N3_2420C(run, *entry);
        N4_2420C(run, *entry);
        REF_2420C(run, *entry);
    }
    keep_line();
    if (v.IsDental && entry_for("ASTL") && NM1_2420B_AS(run, *entry)) {
        PRV_2420B_AS(run, *entry);
        REF_2420B_AS(run, *entry);
    }
    keep_line();
    if (entry_for("SUPL") && NM1_2420D(run, *entry)) REF_2420D(run, *entry);
    keep_line();
    if (entry_for("ORDL") && NM1_2420E(run, *entry)) {
        N3_2420E(run, *entry);
        N4_2420E(run, *entry);
        REF_2420E(run, *entry);
        PER_2420E(run);
    }
    keep_line();
    // Both keys go through the same writers, REFL first, giving up to two 2420F loops.
    for (const char* key : {"REFL", "RF2L"}) {
        if (entry_for(key) && NM1_2420F(run, *entry)) {
            if (!v.Is5010) PRV_2420F(run, *entry);
            REF_2420F(run, *entry);
        }
        keep_line();
    }
    if (v.Is5010) {
        // The address segments belong to the NM1 and are skipped when its writer returns false.
        if (NM1_2420G_AMB(run)) {
            N3_2420G_AMB(run);
            N4_2420G_AMB(run);
        }
        keep_line();
        if (NM1_2420H_AMB(run)) {
            N3_2420H_AMB(run);
            N4_2420H_AMB(run);
        }
        keep_line();
    }

    // The cursor is put back between this call and the 2440 writers, and once more at the end, so
    // the caller finds FA0 on the line it started with.
    SVD_2430(run);
    keep_line();
    LQ_2440(run);
    FRM_2440(run);
    keep_line();
}

}  // namespace prof
