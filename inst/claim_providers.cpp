// SPDX-License-Identifier: Apache-2.0
#include "inst/claim_providers.h"

#include "emc/conversions.h"
#include "inst/claim_information.h"
#include "inst/run_context.h"
#include "x12out/claim_segments.h"

namespace inst {

namespace {

using emc::it;
using x12out::starts_with;

// Compares beginnings only, so a longer tax kind or qualifier is judged by its first one or two
// characters. An empty text matches none of the prefixes used in this file.
bool starts_with_any(const std::string& text, std::initializer_list<std::string_view> prefixes) {
    for (auto prefix : prefixes)
        if (starts_with(text, prefix)) return true;
    return false;
}

// A name in the cut-and-trim form: cut to n, trimmed, at most n characters.
void add_cut_and_trim_view(InstRun& run, std::string_view value, int n) {
    // The cut comes before the trim, so leading blanks use up part of the width: with n = 5, "
    // SMITH" gives "SMI", not "SMITH".
    const auto width = static_cast<std::size_t>(n);
    run.seg.add_at_most(emc::trim_both_view(value.substr(0, width)), width);
}

}  // namespace

// ---- Provider pieces shared by the claim and line provider loops -----------

ProviderNames read_provider_names(InstRun& run, emc::RecordType type, int first_field) {
    ProviderNames names;
    read_provider_names(run, type, first_field, names);
    return names;
}

// Overwrites all four names, so an object reused from the previous role keeps nothing of that
// provider, even where the new fields are empty.
void read_provider_names(InstRun& run, emc::RecordType type, int first_field, ProviderNames& names) {
    names.last.assign(run.view(type, first_field));
    names.first.assign(run.view(type, first_field + 1));
    names.middle.assign(run.view(type, first_field + 2));
    names.suffix.assign(run.view(type, first_field + 3));
}

emc::ProviderRecord provider_record(InstRun& run, const ProviderNames& names, emc::ProviderIdList& ids,
                                    bool mark) {
    emc::ProviderRecord record;
    provider_record(run, names, ids, mark, record);
    return record;
}

void provider_record(InstRun& run, const ProviderNames& names, emc::ProviderIdList& ids, bool mark,
                     emc::ProviderRecord& record) {
    record.name = names.last;
    record.first_name = names.first;
    // The record may still hold the previous provider. Without these clears, a provider with no
    // primary identifier would carry the old one into its NM1 and into the comparison with the
    // attending provider.
    record.identifier.clear();
    record.qualifier.clear();
    // With `mark` set this changes `ids`, so it has to run before write_secondary_refs; otherwise
    // the identifier of NM109 could be repeated in a REF.
    int primary = emc::choose_primary_id(ids, mark, run.Is5010());
    if (primary >= 0) {
        const auto& entry = ids[static_cast<std::size_t>(primary)];
        record.identifier = entry.identifier;
        record.qualifier = entry.qualifier;
    }
}

bool write_provider_NM1(InstRun& run, std::string_view entity_code, std::string_view entity_type,
                        const ProviderNames& names, const emc::ProviderRecord& record) {
    return NM1_PROVIDER(run, entity_code, entity_type, names.last, names.first, names.middle, names.suffix,
                        record.qualifier, record.identifier);
}

std::string write_secondary_refs(InstRun& run, emc::ProviderIdList& ids, int limit, bool location) {
    std::string first_written;
    // The loop head has no increment because n counts only entries that are tried. It still ends,
    // since each entry handed out is marked used and a negative index stops it. With limit 3, no
    // location and the entries LU, G2, 0B, 1G, the LU is skipped at n = 0 and the other three are
    // still tried.
    for (int n = 0; n < limit;) {
        int i = emc::next_secondary_id(ids);
        if (i < 0) break;
        const auto& entry = ids[static_cast<std::size_t>(i)];
        if (!location && entry.qualifier == "LU") continue;
        // Counted before the write, so an entry whose REF is not written still uses up one of the
        // `limit` places.
        ++n;
        bool written = REF_2300_ID(run, entry.qualifier, entry.identifier, entry.other_payer_id);
        if (written && first_written.empty()) first_written = entry.identifier;
    }
    return first_written;
}

// ---- Provider NM1 -------------------------------------------------------------

bool NM1_PROVIDER(InstRun& run, std::string_view entity_code, std::string_view entity_type,
                  std::string_view last_name, std::string_view first_name, std::string_view middle_name,
                  std::string_view suffix, std::string_view qualifier, std::string_view identifier) {
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add(entity_code);
    seg.add(entity_type);
    add_cut_and_trim_view(run, last_name, x12out::version_width(run, 35, 60));
    add_cut_and_trim_view(run, first_name, x12out::version_width(run, 25, 35));
    seg.add_at_most(middle_name, 25);
    // Holds the place of NM106, the name prefix, so that the suffix lands in NM107.
    seg.add("");
    seg.add_at_most(suffix, 10);
    seg.add(qualifier);
    seg.add_at_most(identifier, 80);
    return seg.emit_segment(1, 10);
}

// ---- Service facility (2310E) --------------------------------------------------

bool NM1_SERVICE_FACILITY(InstRun& run) {
    // The facility name alone decides whether there is a loop. The caller writes N3, N4 and REF
    // only after a true result, so they never stand without this NM1.
    const std::string name = run.field(it(20), 39);
    if (name.empty()) return false;
    const std::string npi = run.field(it(20), 55);
    const std::string secondary = run.field(it(20), 46);

    // A "Y" in 25-13 forces the loop even when the facility repeats the billing provider; 004010
    // never makes the comparison.
    if (run.Is5010() && run.view(it(25), 13) != "Y") {
        // The billing provider's own address needs no facility loop; the
        // postal code does not count.
        const BillingProviderState& billing = run.billing;
        // Either facility identifier may match, but name, both address lines, city and state must
        // then all be equal; one difference keeps the loop.
        bool same_identifier = billing.primary_identifier == npi || billing.primary_identifier == secondary;
        if (name == billing.name && same_identifier && run.field(it(20), 40) == billing.line1 &&
            run.field(it(20), 41) == billing.line2 && run.field(it(20), 42) == billing.city &&
            run.field(it(20), 43) == billing.state) {
            return false;
        }
    }

    auto& seg = run.seg;
    seg.add("NM1");
    seg.add(run.Is5010() ? "77" : "FA");
    seg.add("2");
    x12out::add_cut_and_trim(run, name, x12out::version_width(run, 35, 60));
    // NM104 to NM107 stay empty for an organisation, which puts the identifier qualifier in NM108.
    for (int element = 4; element <= 7; ++element) seg.add("");
    const std::string tax_identifier = run.field(it(20), 48);
    const std::string tax_kind = run.field(it(20), 49);
    // The NPI takes precedence over the tax identifier. For example, in 004010 a kind starting
    // with "E" gives "24" only when 20-55 is empty; with an NPI, REF_SERVICE_FACILITY writes that
    // number instead.
    if (!npi.empty()) {
        seg.add("XX");
        seg.add_at_most(npi, 80);
    } else if (!run.Is5010() && !tax_identifier.empty() && starts_with_any(tax_kind, {"S", "E"})) {
        seg.add(starts_with(tax_kind, "S") ? "34" : "24");
        seg.add_at_most(tax_identifier, 80);
    }
    seg.emit_segment(1, 0);
    return true;
}

void N3_SERVICE_FACILITY(InstRun& run) {
    auto& seg = run.seg;
    seg.add("N3");
    seg.add_at_most(run.view(it(20), 40), 55);
    seg.add_at_most(run.view(it(20), 41), 55);
    seg.emit_segment(1, 4);
}

void N4_SERVICE_FACILITY(InstRun& run) {
    auto& seg = run.seg;
    seg.add("N4");
    seg.add_at_most(run.view(it(20), 42), 30);
    seg.add_at_most(run.view(it(20), 43), 2);
    // The postal code rule works on the whole field, and only its result is cut to 15.
    seg.add_at_most(x12out::facility_postal_code_rule(run, run.field(it(20), 44)), 15);
    seg.add_at_most(run.view(it(20), 45), 3);
    seg.emit_segment(1, 4);
}

void REF_SERVICE_FACILITY(InstRun& run) {
    auto& seg = run.seg;
    const int width = x12out::version_width(run, 30, 50);

    // 004010: with the NPI in NM109 the employer identification number goes
    // to a REF of its own.
    const std::string tax_identifier = run.field(it(20), 48);
    if (!run.Is5010() && !run.field(it(20), 55).empty() && starts_with(run.field(it(20), 49), "E")) {
        // Cut and trimmed before the test, so a number of blanks only counts as missing.
        std::string value = emc::cut_and_trim(tax_identifier, 30);
        // REF02 is required: no REF "EI" without the number.
        if (!value.empty()) {
            seg.add("REF");
            seg.add("EI");
            seg.add_at_most(value, 30);
            seg.emit_segment(1, 0);
        }
    }

    std::string identifier = run.field(it(20), 46);
    std::string qualifier = run.field(it(20), 47);
    if (qualifier.empty()) qualifier = run.Is5010() ? "G2" : "1G";
    if (run.Is5010()) {
        // This mapping must precede the filter below. In 005010 "1C" becomes "G2" and is kept,
        // while a qualifier such as "1G" is not mapped, fails the filter and loses its identifier.
        if (starts_with_any(qualifier, {"1A", "1B", "1C", "1D", "1H"})) qualifier = "G2";
        if (!starts_with_any(qualifier, {"0B", "G2", "LU"})) identifier.clear();
    }
    // An identifier cleared above leaves here too, so one test covers both an absent number and a
    // qualifier 005010 does not take. The "EI" REF above has already been written by then and is
    // not affected.
    if (identifier.empty() || emc::qualifier_class(qualifier) != 2) return;
    seg.add("REF");
    seg.addf("%s", qualifier.c_str());
    x12out::add_cut_and_trim(run, identifier, width);
    seg.emit_segment(1, 0);
}

}  // namespace inst
