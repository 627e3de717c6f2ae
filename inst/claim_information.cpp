// SPDX-License-Identifier: Apache-2.0
#include "inst/claim_information.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "emc/conversions.h"
#include "inst/run_context.h"
#include "x12out/claim_segments.h"
#include "x12out/segment_writer.h"

namespace inst {

namespace {

using emc::it;
using x12out::first_char;
using x12out::starts_with;
using x12out::strprintf;
using x12out::without_decimal_point;

// The first two characters of a text compared as an hour "00" to "23" (a
// shorter text compares below).
bool hour_out_of_range(std::string_view text) {
    char hh[3] = {0, 0, 0};
    std::memcpy(hh, text.data(), std::min<std::size_t>(2, text.size()));
    return std::strncmp(hh, "00", 2) < 0 || std::strncmp(hh, "23", 2) > 0;
}


// Every 26 record of the claim that carries the segment `id` ("PWK", "K3",
// "NTE"), first to last.
template <typename Visit>
void for_each_supplemental(InstRun& run, std::string_view id, Visit visit) {
    for (int record = run.emc.select_EMC_record(it(26), emc::kFirst); record != 0;
         record = run.emc.select_EMC_record(it(26), emc::kNext)) {
        if (run.field(it(26), 4) == id) visit();
    }
}

// A CR6 date: empty when it begins with "00000000".
std::string cr6_date(InstRun& run, int field) {
    std::string date = run.field(it(71), field);
    if (starts_with(date, "00000000")) date.clear();
    return date;
}

// A CR6 period: "RD8" and from-to when both dates are there, else two empty
// elements.
void add_cr6_period(InstRun& run, int from_field, int to_field) {
    std::string from = cr6_date(run, from_field);
    std::string to = cr6_date(run, to_field);
    if (!from.empty() && !to.empty()) {
        run.seg.add("RD8");
        run.seg.add(from + "-" + to);
    } else {
        run.seg.add("");
        run.seg.add("");
    }
}

// Whether a text holds nothing but "0", blank and "-" (or nothing at all).
bool is_only_zeros(std::string_view text) {
    for (char c : text) {
        if (c != '0' && c != ' ' && c != '-') return false;
    }
    return true;
}

// Text without its trailing blanks.
std::string_view without_trailing_blanks(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return text.substr(0, n);
}

// The HI segments of one call: composites go in at most twelve to a
// segment; a thirteenth starts a further HI. Nothing is written when no
// composite came.
class HiSegments {
public:
    explicit HiSegments(InstRun& run) : run_(run) {}

    char component() const { return run_.seg.delimiters().component; }

    // A composite of qualifier and code (at most 20 characters), further
    // components joined on.
    void add(std::string_view qualifier, std::string_view code, std::initializer_list<std::string_view> more = {}) {
        start(qualifier, code);
        for (std::string_view part : more) {
            composite_ += component();
            composite_.append(part);
        }
        add_composite();
    }
    // A diagnosis field of code and present-on-admission indicator: a field
    // of exactly eight characters holds the indicator in its eighth; 005010
    // writes it in the ninth component, 004010 (whose composite has seven
    // components) writes the code alone.
    void add_diagnosis(std::string_view qualifier, std::string_view field) {
        if (field.size() != 8) {
            add(qualifier, code_of(field));
            return;
        }
        code_of(field.substr(0, 7));
        if (!run_.Is5010()) {
            add(qualifier, code_);
            return;
        }
        start(qualifier, code_);
        composite_.append(7, component());
        composite_ += field[7];
        add_composite();
    }
    // A diagnosis field without indicator: its first seven characters.
    void add_seven(std::string_view qualifier, std::string_view field) { add(qualifier, code_of(field.substr(0, 7))); }
    static std::string seven(std::string_view field) {
        return without_decimal_point(std::string(without_trailing_blanks(field.substr(0, 7))));
    }

    // Emits the segment being built (a segment of no composites is not
    // written).
    void finish() {
        if (count_ == 0) return;
        run_.seg.emit_segment(1, 3);
        count_ = 0;
    }

private:
    // A diagnosis code: the text without its trailing blanks, then without
    // decimal points.
    const std::string& code_of(std::string_view text) {
        code_.clear();
        for (char c : without_trailing_blanks(text)) {
            if (c != '.') code_ += c;
        }
        return code_;
    }
    void start(std::string_view qualifier, std::string_view code) {
        composite_.assign(qualifier);
        composite_ += component();
        composite_.append(code.substr(0, 20));
    }
    // A composite loses its empty components at the end (a value code
    // without an amount is "BE>01", not "BE>01>>>").
    void add_composite() {
        while (!composite_.empty() && composite_.back() == component()) composite_.pop_back();
        if (count_ == 12) finish();
        if (count_ == 0) run_.seg.add("HI");
        run_.seg.add(composite_);
        ++count_;
    }

    InstRun& run_;
    int count_ = 0;
    std::string code_;       // the code being added
    std::string composite_;  // the composite being built
};

// HI "BK"/"ABK": the principal diagnosis; on 004010 the admitting diagnosis
// (or first reason for visit) and the first external cause follow in the
// same segment.
void principal_diagnosis(InstRun& run, HiSegments& hi, std::string_view qualifier) {
    std::string_view principal = run.view(it(70), 30);
    if (principal.empty()) return;
    hi.add_diagnosis(qualifier, principal);
    if (run.Is5010()) return;
    std::string_view admitting = run.view(it(70), 55);
    std::string_view reason = run.view(it(70), 56);
    if (!admitting.empty()) {
        std::string_view admitting_qualifier = run.view(it(70), 29);
        if (admitting_qualifier.empty()) admitting_qualifier = run.ClaimKind == 'O' ? "ZZ" : "BJ";
        hi.add_seven(admitting_qualifier, admitting);
    } else if (!reason.empty()) {
        hi.add_seven("ZZ", reason);
    }
    std::string_view cause = run.view(it(70), 59);
    if (!cause.empty()) hi.add_diagnosis("BN", cause);
}

// HI "PR"/"APR": up to three reasons for visit, 70-55 (when it is one) and
// 70-56 to 70-58 unless they repeat it.
void reasons_for_visit(InstRun& run, HiSegments& hi, std::string_view qualifier) {
    std::string written;
    int count = 0;
    std::string_view first = run.view(it(70), 55);
    std::string_view kind = run.view(it(70), 29);
    if (!first.empty() && (kind == "ZZ" || (kind.empty() && run.ClaimKind == 'O'))) {
        written = HiSegments::seven(first);
        hi.add(qualifier, written);
        ++count;
    }
    for (int field = 56; field <= 58 && count < 3; ++field) {
        std::string_view reason = run.view(it(70), field);
        if (reason.empty()) continue;
        std::string code = HiSegments::seven(reason);
        if (code == written) continue;
        hi.add(qualifier, code);
        ++count;
    }
}

// HI "BR"/"BBR"/"BP": the principal procedure with its date.
void principal_procedure(InstRun& run, HiSegments& hi, std::string_view qualifier) {
    std::string_view code = run.view(it(70), 13);
    if (code.empty()) return;
    std::string_view date = run.view(it(70), 14);
    if (is_only_zeros(date)) hi.add(qualifier, code);
    else hi.add(qualifier, code, {"D8", date});
}

// HI "BQ"/"BBQ"/"BO": other procedures, code in characters 1-7 and date
// from the eighth.
void other_procedures(InstRun& run, HiSegments& hi, std::string_view qualifier) {
    for (int field = 71; field <= 94; ++field) {
        std::string_view text = run.view(it(70), field);
        std::string_view code = without_trailing_blanks(text.substr(0, 7));
        if (code.empty()) continue;
        std::string_view date = text.size() > 7 ? text.substr(7) : std::string_view();
        if (is_only_zeros(date)) hi.add(qualifier, code);
        else hi.add(qualifier, code, {"D8", date});
    }
}

// HI "BI": the occurrence spans of the first 40 record.
void occurrence_spans(InstRun& run, HiSegments& hi) {
    for (int q : {22, 25, 53, 56, 59, 62, 65, 68, 71, 74}) {
        std::string_view code = run.view(it(40), q);
        std::string_view from = run.view(it(40), q + 1);
        std::string_view through = run.view(it(40), q + 2);
        if (is_only_zeros(from) || code.empty() || code.starts_with("00")) continue;
        if (is_only_zeros(through)) through = from;
        std::string span(from);
        span += '-';
        span.append(through);
        hi.add("BI", code, {"RD8", span});
    }
}

// HI "BH": the occurrence codes of the first 40 record.
void occurrences(InstRun& run, HiSegments& hi) {
    for (int q : {8, 10, 12, 14, 16, 18, 20, 35, 37, 39, 41, 43, 45, 47, 49, 51}) {
        std::string_view code = run.view(it(40), q);
        std::string_view date = run.view(it(40), q + 1);
        if (is_only_zeros(date) || code.empty() || code.starts_with("00")) continue;
        hi.add("BH", code, {"D8", date});
    }
}

// HI "BE": the value codes and amounts of the 41 record.
void value_codes(InstRun& run, HiSegments& hi) {
    static constexpr int kFields[] = {16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 47, 49, 51, 53};
    for (int q : kFields) {
        std::string_view code = run.view(it(41), q);
        if (code.empty() || code.starts_with("00")) continue;
        const std::string amount = emc::implied_decimal(run.view(it(41), q + 1), 2);
        hi.add("BE", code, {"", "", std::string_view(amount).substr(0, 15)});
    }
}

// HI "BG": the condition codes of the 41 record.
void condition_codes(InstRun& run, HiSegments& hi) {
    static constexpr int kFields[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 41, 42, 43, 44, 45, 46};
    for (int q : kFields) {
        std::string_view code = run.view(it(41), q);
        if (code.empty() || code.starts_with("00")) continue;
        hi.add("BG", code);
    }
}

// A value rounded to a whole number as "%015.0f" prints it: at least 15
// digits, zeros in front (to_chars rounds exactly as printf does).
std::string whole_number_015(double value) {
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 0);
    if (!std::isfinite(value) || result.ec != std::errc()) return strprintf("%015.0f", value);
    const std::string_view text(digits, static_cast<std::size_t>(result.ptr - digits));
    std::string out;
    if (text.size() < 15) out.assign(15 - text.size(), '0');
    out.append(text);
    return out;
}

}  // namespace

void CLM_2300(InstRun& run) {
    const bool is5010 = run.Is5010();
    auto& seg = run.seg;
    const char component = seg.delimiters().component;

    // The total charges: accommodations plus ancillaries, rounded to the
    // cent. A negative total keeps its sign.
    double total = std::atof(emc::implied_decimal(run.field(it(90), 13), 2).c_str()) +
                   std::atof(emc::implied_decimal(run.field(it(90), 15), 2).c_str());
    double cents = total * 100;
    std::string charges = emc::implied_decimal(whole_number_015(std::fabs(cents)), 2);
    if (cents < 0 && charges != "0") charges = "-" + charges;

    // Type of bill, three characters: facility type code and claim
    // frequency code.
    std::string bill_type = run.emc.field(it(40), 4, emc::kFirst);
    std::string frequency = bill_type.size() > 2 ? bill_type.substr(2, 1) : std::string();

    std::string signature = run.field(it(20), 52);
    if (signature.empty()) signature = "Y";
    std::string release = run.field(it(30), 16);
    if (starts_with(release, "R")) release = "M";
    release = x12out::release_of_information(run, emc::cut_to(release, 1));

    seg.add("CLM");
    seg.add_at_most(run.view(it(20), 3), 38);
    seg.add(charges);
    seg.add("");
    seg.add("");
    const std::string_view bill_type_code = std::string_view(bill_type).substr(0, 2);
    seg.append_raw(bill_type_code.substr(0, bill_type_code.find('\0')));
    seg.append_raw(std::string(1, component));
    seg.append_raw("A");
    seg.append_raw(std::string(1, component));
    seg.add_at_most(frequency, 1);
    seg.add(is5010 ? std::string() : signature);
    seg.add_at_most(run.view(it(20), 50), 1);
    seg.add_at_most(run.view(it(30), 17), 1);
    seg.add_at_most(release, 1);
    for (int element = 10; element <= 17; ++element) seg.add("");
    seg.add(is5010 ? "" : "Y");
    seg.add("");
    seg.add_at_most(run.view(it(20), 53), 2);
    seg.emit_segment(1, 0);
}

void DTP_2300(InstRun& run, std::string_view qualifier, std::string_view format, std::string value) {
    const std::string_view text = value;
    if (format == "RD8-D8") {
        // from-date "-" to-date; a single date is written as D8.
        const std::string_view to = text.size() > 9 ? text.substr(9) : std::string_view();
        if (text.size() <= 9 || to.empty() || starts_with(to, "00000000")) {
            format = "D8";
            if (value.size() > 8) value.resize(8);
        } else {
            format = "RD8";
        }
    } else if (format == "RD8-D8-TRIM") {
        const std::string_view from = text.substr(0, 8);
        const std::string_view to = text.size() > 9 ? text.substr(9, 8) : std::string_view();
        if (to.empty() || starts_with(to, "00000000") || to == from) {
            format = "D8";
            if (value.size() > 8) value.resize(8);
        } else {
            format = "RD8";
        }
    } else if (format == "TM") {
        if (value == "  00" || value == "00") value = "0001";
        if (hour_out_of_range(value)) value = "0001";
    } else if (format == "DT") {
        // An eight-character date followed by the hour and minutes.
        if (value.size() >= 8 && hour_out_of_range(std::string_view(value).substr(8))) {
            value = value.substr(0, 8) + "0001";
        }
    }

    // An all-zero value of the format's length stands for no date; the
    // minimum length drops a value shorter than the format's.
    static constexpr struct { std::string_view format; std::size_t length; std::string_view zero; } kFormats[] = {
        {"D8", 8, "00000000"}, {"RD8", 17, "00000000-00000000"}, {"RD6", 13, "000000-000000"},
        {"DT", 12, "000000000001"}, {"TM", 4, ""}};
    std::size_t length = 0;
    for (const auto& f : kFormats) {
        if (format != f.format) continue;
        length = f.length;
        if (!f.zero.empty() && starts_with(value, f.zero)) value.clear();
    }

    auto& seg = run.seg;
    seg.add("DTP");
    seg.add(qualifier);
    seg.add(format);
    seg.add(value);
    seg.emit_segment(1, length + 10);
}

void CL1_2300(InstRun& run) {
    std::string source = run.field(it(20), 11);
    if (source.empty() && run.Is5010()) source = "9";
    auto& seg = run.seg;
    seg.add("CL1");
    seg.add_at_most(run.view(it(20), 10), 1);
    seg.add_at_most(source, 1);
    seg.add_at_most(run.view(it(20), 21), 2);
    seg.emit_segment(1, 4);
}

void PWK_2300(InstRun& run) {
    auto& seg = run.seg;
    for_each_supplemental(run, "PWK", [&] {
        std::string control_number = run.field(it(26), 9);
        std::string qualifier = run.field(it(26), 7);
        if (qualifier.empty()) qualifier = "AC";
        seg.add("PWK");
        seg.add_at_most(run.view(it(26), 5), 2);
        seg.add_at_most(run.view(it(26), 6), 2);
        seg.add("");
        seg.add("");
        if (!control_number.empty()) {
            seg.add_at_most(qualifier, 2);
            seg.add_at_most(control_number, 80);
        } else {
            seg.add("");
            seg.add("");
        }
        if (!run.Is5010()) seg.add_at_most(run.view(it(26), 10), 80);
        seg.emit_segment(1, 7);
    });
}

void CN1_2300(InstRun& run) {
    std::string contract_type = run.field(it(20), 30);
    if (contract_type.empty() || static_cast<unsigned char>(contract_type[0]) <= ' ') return;
    auto& seg = run.seg;
    seg.add("CN1");
    seg.add(x12out::contract_type_code(contract_type));
    seg.add(emc::implied_decimal(run.field(it(20), 31), 2));
    seg.add(emc::implied_decimal(run.field(it(20), 32), 2));
    seg.add(run.field(it(20), 33));
    seg.add(emc::implied_decimal(run.field(it(20), 34), 2));
    seg.add(run.field(it(20), 35));
    seg.emit_segment(1, 5);
}

void AMT_2300(InstRun& run, std::string_view qualifier, std::string_view amount) {
    if (amount == "0") return;
    auto& seg = run.seg;
    seg.add("AMT");
    seg.add(qualifier);
    seg.add(starts_with(amount, "Z") ? std::string_view("0") : amount);
    seg.emit_segment(1, qualifier.size() + 5);
}

bool REF_2300(InstRun& run, std::string_view qualifier, std::string_view identifier) {
    return REF_2300_ID(run, qualifier, identifier, std::string_view());
}

bool REF_2300_ID(InstRun& run, std::string_view qualifier, std::string_view identifier,
                 std::string_view payer_identifier) {
    if (identifier == "0") return false;
    const auto width = static_cast<std::size_t>(x12out::version_width(run, 30, 50));
    const std::string_view value = emc::trim_both_view(identifier.substr(0, width));
    // REF02 is required: an other-payer identifier alone must not make a
    // REF without a reference number long enough to be written.
    if (value.empty()) return false;
    auto& seg = run.seg;
    seg.add("REF");
    seg.add_at_most(qualifier, 3);
    seg.add_at_most(value, width);
    if (!payer_identifier.empty()) {
        seg.add("");
        seg.append_raw("2U");
        seg.append_raw(std::string_view(&seg.delimiters().component, 1));
        seg.add_at_most(payer_identifier, 30);
    }
    return seg.emit_segment(1, qualifier.size() + 5);
}

void K3_2300(InstRun& run) {
    auto& seg = run.seg;
    for_each_supplemental(run, "K3", [&] {
        seg.add("K3");
        seg.add_at_most(run.view(it(26), 9), 80);
        seg.emit_segment(1, 3);
    });
}

void NTE_2300(InstRun& run) {
    auto& seg = run.seg;
    for_each_supplemental(run, "NTE", [&] {
        seg.add("NTE");
        seg.add_at_most(run.view(it(26), 8), 3);
        seg.add_at_most(run.view(it(26), 9), 80);
        seg.emit_segment(1, 8);
    });
}

void NTE_2300_ADD(InstRun& run) {
    std::string remarks = run.field(it(90), 18);
    if (remarks.empty()) return;
    auto& seg = run.seg;
    seg.add("NTE");
    seg.add("ADD");
    seg.add_at_most(emc::trim_trailing_blanks(emc::cut_to(remarks, 80)), 80);
    seg.emit_segment(1, 9);
}

void CRC_2300_EPSDT(InstRun& run) {
    std::string referral = run.field(it(20), 56);
    if (referral.empty()) return;
    auto& seg = run.seg;
    seg.add("CRC");
    seg.add("ZZ");
    seg.add(referral);
    seg.add(starts_with(referral, "N") ? std::string("NU") : run.field(it(20), 57));
    seg.add(run.field(it(20), 58));
    seg.add(run.field(it(20), 59));
    seg.emit_segment(1, 7);
}

void CR6_2300(InstRun& run) {
    if (run.field(it(71), 1).empty()) return;
    std::string procedure = run.field(it(71), 9);
    std::string discharge_facility = run.field(it(71), 29);
    if (discharge_facility.empty()) discharge_facility = "F";
    auto& seg = run.seg;
    seg.add("CR6");
    seg.add(run.field(it(71), 16));
    seg.add(cr6_date(run, 5));
    add_cr6_period(run, 6, 7);
    seg.add(cr6_date(run, 8));
    seg.add(cr6_date(run, 25));
    seg.add(run.field(it(71), 22));
    seg.add(run.field(it(71), 26));
    seg.add(cr6_date(run, 10));
    seg.add(procedure.empty() ? "" : "ID");
    seg.add(procedure);
    seg.add(cr6_date(run, 17));
    seg.add(cr6_date(run, 23));
    seg.add(cr6_date(run, 24));
    add_cr6_period(run, 27, 28);
    seg.add(discharge_facility);
    seg.add(cr6_date(run, 11));
    seg.add(cr6_date(run, 12));
    seg.add(cr6_date(run, 30));
    seg.add(cr6_date(run, 31));
    seg.emit_segment(1, 0);
}

void HI_2300(InstRun& run, std::string_view qualifier) {
    run.emc.select_EMC_record(it(40), emc::kFirst);
    HiSegments hi(run);
    auto is = [&](std::initializer_list<std::string_view> names) {
        for (std::string_view name : names) {
            if (qualifier == name) return true;
        }
        return false;
    };
    if (is({"BK", "ABK"})) {
        principal_diagnosis(run, hi, qualifier);
    } else if (is({"BJ", "ABJ"})) {
        std::string_view admitting = run.view(it(70), 55);
        std::string_view kind = run.view(it(70), 29);
        if (!admitting.empty() &&
            (kind == "BJ" || kind == "ABJ" || (kind.empty() && run.ClaimKind == 'I'))) {
            hi.add_seven(qualifier, admitting);
        }
    } else if (is({"PR", "APR"})) {
        reasons_for_visit(run, hi, qualifier);
    } else if (is({"BN", "ABN"})) {
        for (int field = 59; field <= 70; ++field) {
            std::string_view cause = run.view(it(70), field);
            if (!cause.empty()) hi.add_diagnosis(qualifier, cause);
        }
    } else if (qualifier == "DR") {
        std::string_view group = run.view(it(20), 27);
        if (!group.empty()) hi.add(qualifier, group);
    } else if (is({"BF", "ABF"})) {
        for (int field = 31; field <= 54; ++field) {
            std::string_view diagnosis = run.view(it(70), field);
            if (!diagnosis.empty()) hi.add_diagnosis(qualifier, diagnosis);
        }
    } else if (is({"BR", "BBR", "BP"})) {
        principal_procedure(run, hi, qualifier);
    } else if (is({"BQ", "BBQ", "BO"})) {
        other_procedures(run, hi, qualifier);
    } else if (qualifier == "BI") {
        occurrence_spans(run, hi);
    } else if (qualifier == "BH") {
        occurrences(run, hi);
    } else if (qualifier == "BE") {
        value_codes(run, hi);
    } else if (qualifier == "BG") {
        condition_codes(run, hi);
    }
    hi.finish();
}

void QTY_2300(InstRun& run, const std::string& qualifier, const std::string& quantity, const std::string& unit) {
    if (quantity == "0") return;
    auto& seg = run.seg;
    seg.add("QTY");
    seg.add(qualifier);
    seg.add(quantity);
    seg.add(unit);
    seg.emit_segment(1, 10);
}


}  // namespace inst
