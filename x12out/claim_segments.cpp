// SPDX-License-Identifier: Apache-2.0
#include "x12out/claim_segments.h"

#include <algorithm>
#include <cstring>

#include "emc/conversions.h"
#include "x12out/claim_run.h"

namespace x12out {

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of reading past its end.
bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

char first_char(const std::string& text) { return text.empty() ? '\0' : text[0]; }

std::string without_decimal_point(std::string code) {
    code.erase(std::remove(code.begin(), code.end(), '.'), code.end());
    return code;
}

// "123450000" gives "12345", while "123456789" and "12345-0000" stay whole, the latter because its
// tail is "-0000". Four zeros alone are also kept, being shorter than the prefix tested first.
std::string postal_code_rule(std::string_view code) {
    if (starts_with(code, "00000")) return {};
    if (code.size() > 5 && code.substr(5) == "0000") return std::string(code.substr(0, 5));
    return std::string(code);
}

std::string facility_postal_code_rule(const ClaimRun& run, std::string_view code) {
    if (!run.Is5010()) return postal_code_rule(code);
    if (starts_with(code, "00000")) return {};
    return std::string(code);
}

// An empty type stays empty and does not become "0"; "123" is cut to "12".
std::string contract_type_code(const std::string& type) {
    if (type.size() == 1) return "0" + type;
    return type.substr(0, 2);
}

std::string release_of_information(const ClaimRun& run, std::string code) {
    if (!run.Is5010()) return code;
    if (code == "A" || code == "O") return "Y";
    if (code == "M" || code == "N") return "I";
    return code;
}

// An empty number counts as zeros only, since no other character is found in it. "0.00" does not,
// because of its point.
bool zeros_only(std::string_view number) {
    return number.size() <= 10 && number.find_first_not_of('0') == std::string_view::npos;
}

int version_width(const ClaimRun& run, int w4010, int w5010) { return run.Is5010() ? w5010 : w4010; }

void add_cut_and_trim(ClaimRun& run, const std::string& value, int n) {
    // A negative n turns into the largest size_t here, and the limit below is then the whole text,
    // just as printf ignores a negative precision.
    std::string text = emc::cut_and_trim(value, static_cast<std::size_t>(n));
    // As "%.*s" prints it: at most n characters, up to a NUL.
    const std::size_t limit = n < 0 ? text.size() : static_cast<std::size_t>(n);
    run.seg.add(std::string_view(text.c_str(), strnlen(text.c_str(), limit)));
}

void choose_primary_identifier(const ClaimRun& run, const std::string& npi, const std::string& tax_kind,
                               const std::string& tax_identifier, std::string& qualifier, std::string& identifier) {
    // Both outputs are set afresh on each call, so nothing from an earlier provider remains when
    // no identifier is found.
    qualifier.clear();
    identifier = npi;
    if (!identifier.empty()) {
        qualifier = "XX";
    } else if (!run.Is5010()) {
        // An empty kind also gives "24". The qualifier is set even if the tax identifier is empty,
        // so a caller can get a qualifier without an identifier.
        qualifier = starts_with(tax_kind, "S") ? "34" : "24";
        identifier = tax_identifier;
    }
}

std::string payer_responsibility(const std::string& sequence) {
    // The size check guards the index: "1" alone is returned as it is, while "01" gives "P".
    if (sequence.size() >= 2) {
        switch (sequence[1]) {
            case '1': case 'A': return "P";
            case '2': case 'B': return "S";
            case '3': case 'C': return "T";
            default: break;
        }
    }
    return sequence;
}

void write_adjustment_cas(ClaimRun& run, const emc::AdjustmentTable& adjustments) {
    constexpr int kTripletsPerCas = 6;
    auto& seg = run.seg;
    for (std::string_view group : {"CO", "CR", "OA", "PI", "PR"}) {
        seg.add("CAS");
        seg.add(group);
        int triplets = 0;
        // Each search starts one past the last hit, so the entries of a group keep their table
        // order; a negative index ends the group.
        for (int i = emc::find_adjustment(adjustments, group, 0); i >= 0;
             i = emc::find_adjustment(adjustments, group, i + 1)) {
            const emc::AdjustmentEntry& entry = adjustments[static_cast<std::size_t>(i)];
            seg.add(entry.reason_code);
            seg.add(entry.amount);
            seg.add(entry.quantity == "0" ? std::string() : entry.quantity);
            // A CAS holds the group code and at most six triplets, 19 elements. Eight entries give
            // one CAS with six and one with two. The new CAS is begun at once, before it is known
            // whether another entry follows.
            if (++triplets == kTripletsPerCas) {
                seg.emit_segment(1, 0);
                seg.add("CAS");
                seg.add(group);
                triplets = 0;
            }
        }
        // "CAS", separator and group code alone: nothing to write.
        seg.emit_segment(1, 7);
    }
}

void write_N3(ClaimRun& run, const std::string& line1, const std::string& line2, ProviderAddress* written,
              std::size_t min_length) {
    ProviderAddress address;
    // Cut before writing, so that the segment and the copy in `written` hold the same text.
    address.line1 = emc::cut_to(line1, 55);
    address.line2 = emc::cut_to(line2, 55);
    auto& seg = run.seg;
    seg.add("N3");
    seg.addf("%.55s", address.line1.c_str());
    seg.addf("%.55s", address.line2.c_str());
    seg.emit_segment(1, min_length);
    // Filled whether or not the segment was long enough to be written. Only the two lines are set,
    // so write_N4 can complete the same ProviderAddress.
    if (written) {
        written->line1 = address.line1;
        written->line2 = address.line2;
    }
}

namespace {

// N4 with a postal code the caller's rule has made ready.
void write_ruled_N4(ClaimRun& run, const std::string& city, const std::string& state, const std::string& postal,
                    const std::string& country, ProviderAddress* written, std::size_t min_length) {
    // The postal code is cut to 11 only after the caller's rule has run, so the rule sees the full
    // code. As in write_N3, `written` is filled even when the segment is dropped, and its address
    // lines are left alone.
    ProviderAddress address;
    address.city = emc::cut_to(city, 30);
    address.state = emc::cut_to(state, 2);
    address.postal_code = emc::cut_to(postal, 11);
    address.country = emc::cut_to(country, 3);
    auto& seg = run.seg;
    seg.add("N4");
    seg.addf("%.30s", address.city.c_str());
    seg.addf("%.2s", address.state.c_str());
    seg.addf("%.11s", address.postal_code.c_str());
    seg.addf("%.3s", address.country.c_str());
    seg.emit_segment(1, min_length);
    if (written) {
        written->city = address.city;
        written->state = address.state;
        written->postal_code = address.postal_code;
        written->country = address.country;
    }
}

}  // namespace

void write_N4(ClaimRun& run, const std::string& city, const std::string& state, const std::string& postal,
              const std::string& country, ProviderAddress* written, std::size_t min_length) {
    write_ruled_N4(run, city, state, postal_code_rule(postal), country, written, min_length);
}

// The version in `run` picks the rule: "123450000" stays whole in 005010 and becomes "12345" in
// 004010. The minimum length is fixed at 4, unlike in write_N4.
void write_facility_N4(ClaimRun& run, const std::string& city, const std::string& state, const std::string& postal,
                       const std::string& country, ProviderAddress* written) {
    write_ruled_N4(run, city, state, facility_postal_code_rule(run, postal), country, written, 4);
}

}  // namespace x12out
