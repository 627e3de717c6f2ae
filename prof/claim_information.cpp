// SPDX-License-Identifier: Apache-2.0
#include "prof/claim_information.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "emc/conversions.h"
#include "prof/run_context.h"
#include "prof/segment_helpers.h"

namespace prof {

namespace {

namespace rt = emc::rt;

// Compares whole values and case-sensitively, so a listed "D" does not let "DA" through.
bool in_list(std::string_view value, std::initializer_list<std::string_view> list) {
    for (std::string_view item : list) {
        if (value == item) return true;
    }
    return false;
}

// Every EA6 record of the claim that carries the segment `id`, in file order.
template <typename Visit>
void for_each_extra_segment(ProfRun& run, std::string_view id, Visit visit) {
    // Selecting a record makes it the current EA6, which run.field then reads. The visitor
    // therefore gets the fields of the matching record, and it must not select another EA6 itself
    // or the walk loses its place.
    for (int record = run.emc.select_EMC_record(rt::EA6, emc::kFirst); record != 0;
         record = run.emc.select_EMC_record(rt::EA6, emc::kNext)) {
        if (run.field(rt::EA6, 4) != id) continue;
        // A visitor returns false to end the walk early, as NTE_2300 does once its limit is
        // reached; the other visitors return true to see every match.
        if (!visit()) break;
    }
}

// The related-causes composite of CLM11: up to three cause codes, the
// accident state and country, trailing empty parts left out.
std::string related_causes(ProfRun& run) {
    const auto& v = run.version;
    std::string code1, code2, code3;
    char accident = first_char(run.field(rt::EA0, 5));
    if (accident == 'A') code1 = "AA";
    else if (accident == 'O') code1 = "OA";
    if (first_char(run.field(rt::EA0, 4)) == 'Y') code2 = "EM";
    if (!v.Is5010 && !v.IsDental && first_char(run.field(rt::EA0, 9)) == 'Y') code3 = "AP";

    // Close up the gaps: each code moves forward into an empty place.
    if (code1.empty()) {
        if (!code2.empty()) {
            // With no accident code but EM and AP set, EM moves to the first place and AP to the
            // second. With AA and AP only, the branch below puts AP second.
            code1 = std::move(code2);
            code2 = std::move(code3);
        } else {
            code1 = std::move(code3);
        }
        // A moved-from string has no guaranteed content, so it is emptied explicitly; otherwise
        // the same code could appear twice in the composite.
        code3.clear();
    } else if (code2.empty()) {
        code2 = std::move(code3);
        code3.clear();
    }
    if (v.Is5010) code3.clear();
    // The state and country go out only beside a cause code; without one the whole composite is
    // empty, even when EA0-10 or EA0-79 is filled.
    if (code1.empty()) return {};

    std::array<std::string, 5> parts{code1, code2, code3, run.field(rt::EA0, 10), run.field(rt::EA0, 79)};
    // Index of the last non-empty part. Inner gaps must keep their separators because components
    // are positional: AA with state NY and nothing else gives last = 3 and, with ":" as separator,
    // "AA:::NY".
    std::size_t last = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].empty()) last = i;
    }
    std::string composite = parts[0];
    const char component = run.seg.delimiters().component;
    for (std::size_t i = 1; i <= last; ++i) {
        composite += component;
        composite += parts[i];
    }
    return composite;
}

// CLM12: EA0-43 is accepted when it occurs in the allowed list of the
// output version and file kind (an empty value always occurs).
bool special_program_allowed(const ProfRun& run, const std::string& code) {
    const auto& v = run.version;
    std::string_view allowed;
    if (v.IsDental) allowed = "01 02 03 05";
    else if (v.Is5010) allowed = "02 03 05 09";
    else allowed = "01 02 03 05 07 08 09";
    return allowed.find(code) != std::string_view::npos;
}

}  // namespace

// Elements are positional: each add fills the next CLM element, so the empty ones are written too.
// Dropping or reordering an add shifts everything after it.
void CLM_2300(ProfRun& run) {
    const auto& v = run.version;
    auto& seg = run.seg;

    // A new claim: nothing of the previous claim's providers carries over.
    for (auto& slot : run.claim.claim_slots) slot.clear();
    run.claim.claim_provider_address.clear();

    // CA0-41 and XA0-24 take precedence; the older positions CA0-3 and XA0-12 are read only when
    // those are empty.
    std::string control_number = run.field(rt::CA0, 41);
    if (control_number.empty()) control_number = run.field(rt::CA0, 3);
    std::string total = run.field(rt::XA0, 24);
    if (total.empty()) total = run.field(rt::XA0, 12);

    run.claim.claim_place_of_service = emc::cut_to(run.emc.field(rt::FA0, 7, emc::kFirst), 2);
    std::string frequency = run.field(rt::CA0, 31);
    if (frequency.empty()) frequency = "1";
    const char component = seg.delimiters().component;

    seg.add("CLM");
    seg.addf("%.38s", control_number.c_str());
    seg.add(emc::implied_decimal(total, 2));
    seg.add("");
    seg.add("");
    // append_raw leaves the element open and the next add closes it, so these pieces and the
    // frequency form the single element CLM05. Place 11 with frequency 1 gives "11:B:1" in 005010
    // and "11::1" in 004010, where the middle component stays empty.
    seg.append_raw(run.claim.claim_place_of_service);
    seg.append_raw(std::string(1, component));
    seg.append_raw(v.Is5010 ? "B" : "");
    seg.append_raw(std::string(1, component));
    seg.add(frequency);

    char signature = first_char(run.field(rt::EA0, 37));
    // Anything other than Y or X, a blank included, is reported as N.
    seg.add(signature == 'Y' || signature == 'X' ? "Y" : "N");

    std::string assignment = run.field(rt::EA0, 36);
    char assignment_code = first_char(assignment);
    // N becomes C in both versions, but P becomes C only in 005010. Other values, including an
    // empty one, pass through unchanged.
    if (assignment_code == 'N' || (v.Is5010 && assignment_code == 'P')) seg.add("C");
    else seg.add(assignment);

    seg.add(run.view(rt::DA0, 15));

    std::string release = run.field(rt::EA0, 13);
    if (release.empty()) release = v.Is5010 ? "Y" : "N";
    seg.addf("%.1s", release_of_information(run, release).c_str());

    std::string signature_source = run.field(rt::DA0, 16);
    // Dental claims leave CLM10 empty, and 005010 lets only P through; 004010 professional claims
    // send the first character of whatever DA0-16 holds.
    if (v.IsDental || (v.Is5010 && signature_source != "P")) signature_source.clear();
    seg.addf("%.1s", signature_source.c_str());

    seg.add(related_causes(run));

    std::string special_program = run.field(rt::EA0, 43);
    // An empty EA0-43 passes the check, so a claim without a code is not flagged as rejected
    // although CLM12 is empty in both cases.
    run.claim.special_program_rejected = !special_program_allowed(run, special_program);
    seg.add(run.claim.special_program_rejected ? "" : special_program);

    // Holds the places of CLM13 to CLM18, so that EA0-62 lands in CLM19 (dental only) and EA0-63
    // in CLM20.
    for (int element = 13; element <= 18; ++element) seg.add("");
    seg.add(v.IsDental ? run.field(rt::EA0, 62) : "");
    seg.add(run.view(rt::EA0, 63));
    seg.emit_segment(1, 0);
}

void DTP_2300_330(ProfRun& run) {
    const auto& v = run.version;
    if (v.Is5010 || !v.IsDental) return;
    // The date is sent only when EA0-24 is filled or the claim has a "9F" code; past this point a
    // segment is built even if no line has a date.
    if (run.field(rt::EA0, 24).empty() &&
        find_claim_code(run, "9F") == nullptr) {
        return;
    }
    auto usable = [](const std::string& date) {
        return !date.empty() && date.compare(0, 8, "00000000") != 0;
    };

    // The earliest service date of the claim's lines, compared on its first
    // eight characters.
    std::string date;
    for (int record = run.emc.select_EMC_record(rt::FA0, emc::kFirst); record != 0;
         record = run.emc.select_EMC_record(rt::FA0, emc::kNext)) {
        std::string from = run.field(rt::FA0, 5);
        if (!usable(from)) continue;
        // Year-first digits sort as text in calendar order: 20040312 followed by 20040305 leaves
        // 20040305. An equal date does not replace the one already held.
        if (date.empty() || from.compare(0, 8, date, 0, 8) < 0) date = from;
    }
    if (date.empty()) {
        // Without a usable line date, the first usable of EA0-48, EA0-7 and EA0-16 wins, in that
        // order and not by which is earliest. The run's own date is the last resort.
        for (int field : {48, 7, 16}) {
            std::string candidate = run.field(rt::EA0, field);
            if (usable(candidate)) {
                date = candidate;
                break;
            }
        }
    }
    if (date.empty()) date = run.env.date_ccyymmdd();

    auto& seg = run.seg;
    seg.add("DTP");
    seg.add("330");
    seg.add("D8");
    seg.add(date);
    seg.emit_segment(1, 11);
}

void PWK_2300(ProfRun& run) {
    auto& seg = run.seg;
    for_each_extra_segment(run, "PWK", [&] {
        std::string control_number = run.field(rt::EA6, 9);
        std::string qualifier = run.field(rt::EA6, 7);
        if (qualifier.empty()) qualifier = "AC";
        seg.add("PWK");
        seg.addf("%.2s", run.field(rt::EA6, 5).c_str());
        seg.addf("%.2s", run.field(rt::EA6, 6).c_str());
        seg.add("");
        seg.add("");
        // The qualifier describes the control number, so the default "AC" is never sent alone:
        // without a number both elements are left out.
        if (!control_number.empty()) {
            seg.addf("%.2s", qualifier.c_str());
            seg.addf("%.80s", control_number.c_str());
        }
        seg.emit_segment(1, 7);
        return true;
    });
}

void CN1_2300(ProfRun& run) {
    const auto& v = run.version;
    if (v.IsDental && !v.Is5010) return;
    std::string contract_type = run.field(rt::CA0, 33);
    // The cast keeps characters above 127 from turning negative where char is signed, which would
    // make them count as blank here.
    if (contract_type.empty() || static_cast<unsigned char>(contract_type[0]) <= ' ') return;
    auto& seg = run.seg;
    seg.add("CN1");
    seg.add(contract_type_code(contract_type));
    seg.add(emc::implied_decimal(run.view(rt::CA0, 34), 2));
    seg.add(emc::implied_decimal(run.view(rt::CA0, 35), 2));
    seg.add(run.view(rt::CA0, 36));
    seg.add(emc::implied_decimal(run.view(rt::CA0, 37), 2));
    seg.add(run.view(rt::CA0, 38));
    seg.emit_segment(1, 5);
}

void K3_2300(ProfRun& run) {
    const auto& v = run.version;
    if (v.IsDental && !v.Is5010) return;
    auto& seg = run.seg;
    // The five EAK fields come first, then the EA6 records. An empty field is left to
    // emit_segment, whose second argument sets the length a segment needs to be written.
    for (int field = 4; field <= 8; ++field) {
        seg.add("K3");
        seg.add(run.view(rt::EAK, field));
        seg.emit_segment(1, 3);
    }
    for_each_extra_segment(run, "K3", [&] {
        seg.add("K3");
        seg.addf("%.80s", run.field(rt::EA6, 9).c_str());
        seg.emit_segment(1, 3);
        return true;
    });
}

void NTE_2300(ProfRun& run) {
    const auto& v = run.version;
    auto& seg = run.seg;
    // Loop 2300 of the 837 Professional holds one NTE.
    const int limit = !v.IsDental ? 1 : v.Is5010 ? 5 : 20;
    int written = 0;

    std::string text = run.field(rt::EAH, 4);
    if (!text.empty()) {
        if (!v.IsDental) text = emc::cut_to(text, 80);
        else if (v.Is5010) text = emc::cut_to(text, 400);
        std::string reference = run.field(rt::EAH, 5);
        if (reference.empty()) reference = "ADD";
        // Cuts the text into 80-character slices, one NTE each. In a 005010 dental file 200
        // characters give slices at 0, 80 and 160, the last of 40, which leaves two of the five
        // NTEs for EA6 records. In 004010 dental files the text is not cut beforehand, so the
        // limit alone ends the loop.
        for (std::size_t start = 0; start < text.size() && written < limit; start += 80) {
            seg.add("NTE");
            seg.add(reference);
            seg.add(emc::trim_both(text.substr(start, 80)));
            if (seg.emit_segment(1, 0)) ++written;
        }
    }
    // The visitor below checks the limit only after writing, so without this return a claim
    // already at its limit would get one NTE too many.
    if (written >= limit) return;
    for_each_extra_segment(run, "NTE", [&] {
        seg.add("NTE");
        seg.addf("%.3s", run.field(rt::EA6, 8).c_str());
        seg.addf("%.80s", run.field(rt::EA6, 9).c_str());
        if (seg.emit_segment(1, 8)) ++written;
        return written < limit;
    });
}

bool DTP_2300(ProfRun& run, std::string_view qualifier, std::string_view format, std::string value) {
    const auto& v = run.version;
    // Dental files accept the first list in both versions; 435 and 096 are added for 004010 only.
    if (v.IsDental && !in_list(qualifier, {"439", "452", "472", "573", "441", "446"}) &&
        (v.Is5010 || !in_list(qualifier, {"435", "096"}))) {
        return false;
    }

    // An all-zero date of the format's length stands for no date.
    static constexpr struct { std::string_view format; std::size_t length; std::string_view zero; } kFormats[] = {
        {"D8", 8, "00000000"}, {"RD8", 17, "00000000-00000000"}, {"DT", 12, "000000000001"},
        {"RD6", 13, "000000-000000"}, {"TM", 4, "9900"}};
    std::size_t length = 0;
    for (const auto& f : kFormats) {
        if (format != f.format) continue;
        length = f.length;
        // A prefix test over the whole pattern: an RD8 range is dropped only when both halves are
        // zero, while "00000000-20040312" is kept.
        if (starts_with(value, f.zero)) value.clear();
        if (format == "TM" && (value == "  00" || value == "00")) value.clear();
    }

    // Without a date the segment is too short to be written.
    if (value.empty() && length > 0) return false;

    // Dates the patient record suppresses.
    static constexpr struct { std::string_view qualifier; int flag; } kSuppressed[] = {
        {"304", 49}, {"452", 53}, {"453", 51}, {"454", 52}, {"455", 50}};
    for (const auto& s : kSuppressed) {
        if (qualifier == s.qualifier && run.view(rt::CA0, s.flag) == "Y") return false;
    }
    auto& seg = run.seg;
    seg.add("DTP");
    seg.add(qualifier);
    seg.add(format);
    seg.add(value);
    // The required length grows with the format, 18 for D8 and 27 for RD8.
    return seg.emit_segment(1, length + 10);
}

bool AMT_2300(ProfRun& run, const std::string& qualifier, const std::string& amount) {
    if (amount == "0") return false;
    if (run.IsDental() &&
        !in_list(qualifier, {"F5", "MA", "D", "AAE", "B6", "F2", "AU", "D8", "T", "EAF", "A8"})) {
        return false;
    }
    auto& seg = run.seg;
    seg.add("AMT");
    seg.add(qualifier);
    // Runs after the test for "0", which is how an explicit zero gets written while a plain "0" is
    // dropped.
    seg.add(starts_with(amount, "Z") ? std::string("0") : amount);
    // Tag, qualifier and their two separators come to qualifier size + 5, for example 3 + 1 + 2 +
    // 1 = 7 for "AMT*F5*". An empty amount adds nothing to that, and this length is the only check
    // made for it.
    return seg.emit_segment(1, qualifier.size() + 5);
}

bool REF_2300(ProfRun& run, const std::string& qualifier, std::string identifier) {
    if (identifier == "0") return false;
    if (run.IsDental() &&
        !in_list(qualifier, {"G3", "4N", "F8", "9F", "G1", "6R", "D9", "23", "IG", "SY", "Y4", "1W",
                             "D8", "2U", "FY", "NF", "TJ", "T4"})) {
        return false;
    }
    int width = version_width(run, 30, 50);
    auto& seg = run.seg;
    seg.add("REF");
    seg.add(qualifier);
    add_cut_and_trim(run, identifier, width);
    return seg.emit_segment(1, qualifier.size() + 5);
}

bool REF_2300_ID(ProfRun& run, const std::string& qualifier, std::string identifier,
                 const std::string& payer_identifier) {
    // Tested on the identifier as received, before it is cut and trimmed.
    if (identifier == "0") return false;
    int width = version_width(run, 30, 50);
    std::string value = emc::cut_and_trim(identifier, width);
    // REF02 is required: an other-payer identifier alone must not make a
    // REF without a reference number long enough to be written.
    if (value.empty()) return false;
    auto& seg = run.seg;
    seg.add("REF");
    seg.add(qualifier);
    seg.addf("%.*s", static_cast<int>(width), value.c_str());
    if (run.Is5010() && !payer_identifier.empty()) {
        // Keeps REF03 empty so that the composite falls in REF04; the raw pieces and the final
        // addf make one element, as in "REF*G1*123**2U:PAY01".
        seg.add("");
        seg.append_raw("2U");
        seg.append_raw(std::string(1, seg.delimiters().component));
        seg.addf("%.30s", payer_identifier.c_str());
    }
    return seg.emit_segment(1, qualifier.size() + 5);
}

}  // namespace prof
