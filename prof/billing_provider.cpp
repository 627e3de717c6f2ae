// SPDX-License-Identifier: Apache-2.0
#include "prof/billing_provider.h"

#include "emc/code_lists.h"
#include "emc/conversions.h"
#include "prof/line_drug_providers.h"
#include "prof/run_context.h"
#include "prof/segment_helpers.h"

namespace prof {

namespace {

namespace rt = emc::rt;

// The text of the segment in SegmentBuffer as emit_segment would write it
// (trailing empty elements dropped); the buffer is emptied.
std::string take_built_text(ProfRun& run) {
    std::string text(run.seg.SegmentBuffer.view());
    // Only separators at the end go; empty elements in the middle keep their place. With '*' as
    // separator, "N4*X**12**" becomes "N4*X**12".
    char separator = run.seg.delimiters().element;
    while (!text.empty() && text.back() == separator) text.pop_back();
    run.seg.SegmentBuffer.clear();
    return text;
}

// An NM1 text from its eighth character on, past "NM1*85*" or "NM1*87*".
std::string past_entity_code(const std::string& text) {
    // Leaves out the entity code so that the same provider compares equal in different roles. The
    // length test is needed because substr throws when it starts beyond the end.
    return text.size() > 7 ? text.substr(7) : std::string();
}

// One BA1 address set: 1 is the billing address, 2 the pay-to address.
struct AddressFields {
    int line1, line2, city, state, postal_code, country;
};
// The numbers are BA1 fields in member order: set 1 takes its first line from BA1-36 and its
// postal code from BA1-11.
constexpr AddressFields kAddressSet1{36, 37, 38, 10, 11, 28};
constexpr AddressFields kAddressSet2{39, 40, 41, 16, 17, 29};

// N301 and, when filled, N302 of an address set; returns the lines written.
void add_address_lines(ProfRun& run, const AddressFields& set, std::string& line1,
                       std::string& line2) {
    line1 = emc::cut_to(run.field(rt::BA1, set.line1), 55);
    // Added even when empty, so that a second line on its own does not move into the place of
    // N301.
    run.seg.addf("%.55s", line1.c_str());
    line2 = emc::cut_to(run.field(rt::BA1, set.line2), 55);
    if (!line2.empty()) run.seg.addf("%.55s", line2.c_str());
}

// N401 to N404 of an address set; fills the address with what was written.
void add_city_state_zip(ProfRun& run, const AddressFields& set, ProviderAddress& address) {
    address.city = emc::cut_to(run.field(rt::BA1, set.city), 30);
    address.state = emc::cut_to(run.field(rt::BA1, set.state), 2);
    // The postal code rule sees the whole field; the cut to 11 characters comes after it.
    address.postal_code = emc::cut_to(facility_postal_code_rule(run, run.field(rt::BA1, set.postal_code)), 11);
    address.country = emc::cut_to(run.field(rt::BA1, set.country), 3);
    run.seg.addf("%.30s", address.city.c_str());
    run.seg.addf("%.2s", address.state.c_str());
    run.seg.addf("%.11s", address.postal_code.c_str());
    run.seg.addf("%.3s", address.country.c_str());
}

// A REF of 2010AA or 2010AB: qualifier and identifier cut-and-trim 30 / 50;
// when written, the pair joins the slot's secondary identifiers.
bool write_provider_ref(ProfRun& run, emc::ProviderSlot& slot, const std::string& qualifier,
                        const std::string& identifier, std::size_t min_length) {
    int n = version_width(run, 30, 50);
    std::string value = emc::cut_and_trim(identifier, static_cast<std::size_t>(n));
    run.seg.add("REF");
    run.seg.addf("%s", qualifier.c_str());
    run.seg.addf("%.*s", n, value.c_str());
    // An unwritten segment returns before the slot is touched, so the slot lists just the
    // references that went out, and callers count only those.
    if (!run.seg.emit_segment(1, min_length)) return false;
    add_secondary_identifier(slot, value, qualifier);
    return true;
}

// Class 1 qualifiers are kept out of the REF segments by the callers of this test.
bool is_primary_qualifier(const std::string& qualifier) { return emc::qualifier_class(qualifier) == 1; }

// The tax identifier as REF "EI" or "SY" when it is not already the primary
// identifier (2010AA: BA0-35 typed by BA0-8; 2010AB: BA1-24 typed by BA1-25).
bool write_tax_ref(ProfRun& run, emc::ProviderSlot& slot, const std::string& tax_id,
                   const std::string& tax_type) {
    // Relies on the slot's primary identifier, so the NM1 writer of the same loop must have run in
    // its emitting mode first; otherwise the tax identifier could be written a second time.
    if (tax_id.empty() || tax_id == slot.primary_identifier) return false;
    // An empty or unknown type counts as an employer number: only a type starting with "S" gives
    // "SY".
    return write_provider_ref(run, slot, starts_with(tax_type, "S") ? "SY" : "EI", tax_id, 0);
}

void REF_2010AA_4010(ProfRun& run) {
    auto& slot = run.billing.billing_slot;
    int written = 0;
    auto field = [&](int n) { return run.field(rt::BA0, n); };
    // A pair with its own qualifier: both filled, the qualifier not primary.
    auto free_pair = [&](int qualifier_field, int identifier_field) {
        std::string qualifier = field(qualifier_field), identifier = field(identifier_field);
        // Half a pair is dropped as a whole, since a qualifier or an identifier means nothing
        // alone.
        if (qualifier.empty() || identifier.empty() || is_primary_qualifier(qualifier)) return;
        if (write_provider_ref(run, slot, qualifier, identifier, 0)) ++written;
    };
    // An identifier whose qualifier defaults when the qualifier field is empty.
    auto defaulted_pair = [&](int identifier_field, int qualifier_field, const char* fallback) {
        std::string identifier = field(identifier_field), qualifier = field(qualifier_field);
        // The fallback is set before the primary test, so it is tested as well. With BA0-9 filled
        // and BA0-37 empty, the reference goes out as "1C".
        if (qualifier.empty()) qualifier = fallback;
        if (identifier.empty() || is_primary_qualifier(qualifier)) return;
        if (write_provider_ref(run, slot, qualifier, identifier, 0)) ++written;
    };

    // The order decides which references are kept when there are too many. The first eight calls
    // write at most one each, so the limit of eight needs testing only after them.
    free_pair(52, 51);
    free_pair(45, 44);
    free_pair(47, 46);
    if (write_tax_ref(run, slot, field(35), field(8))) ++written;
    defaulted_pair(9, 37, "1C");
    defaulted_pair(12, 38, "1D");
    defaulted_pair(13, 39, "1H");
    defaulted_pair(14, 40, "1B");
    // At most eight references.
    if (written < 8) defaulted_pair(15, 41, "G2");
    if (written < 8) free_pair(42, 16);
    if (written < 8) free_pair(43, 17);
    if (written < 8 && !run.IsDental()) {
        // The 7 is the minimum length handed to emit_segment; "REF*1G" with no identifier has 6
        // characters.
        if (write_provider_ref(run, slot, "1G", field(10), 7)) ++written;
    }
}

void REF_2010AA_5010(ProfRun& run) {
    auto& slot = run.billing.billing_slot;
    auto field = [&](int n) { return run.field(rt::BA0, n); };
    write_tax_ref(run, slot, field(35), field(8));

    // UPIN and licence number: the dedicated field, else the identifier of
    // the first free pair whose qualifier says so (even an empty one: then
    // there is none).
    auto from_pairs = [&](const char* qualifier) {
        if (field(45) == qualifier) return field(44);
        if (field(47) == qualifier) return field(46);
        return std::string();
    };
    std::string upin = field(10);
    // BA0-10 has precedence; the free pairs are searched only when it is empty.
    if (upin.empty()) upin = from_pairs("1G");
    if (!upin.empty()) write_provider_ref(run, slot, "1G", upin, 7);
    std::string licence = from_pairs("0B");
    if (!licence.empty()) write_provider_ref(run, slot, "0B", licence, 7);

    // Kept for comparison only, not written here.
    for (auto [identifier_field, qualifier_field] : {std::pair{62, 63}, std::pair{64, 65}}) {
        std::string identifier = field(identifier_field), qualifier = field(qualifier_field);
        // Only "G2" and "LU" pairs are kept; a pair with another qualifier leaves no trace in the
        // slot.
        if (!identifier.empty() && (qualifier == "G2" || qualifier == "LU")) {
            add_secondary_identifier(slot, identifier, qualifier);
        }
    }
}

// A communication pair of the billing contact.
void add_contact_number(ProfRun& run, const char* qualifier, const std::string& number) {
    run.seg.add(qualifier);
    add_cut_and_trim(run, number, version_width(run, 80, 256));
}

}  // namespace

void add_secondary_identifier(emc::ProviderSlot& slot, std::string_view identifier,
                              std::string_view qualifier) {
    for (auto& entry : slot.secondary) {
        // An entry is free while its identifier is empty. The first free one is filled; when none
        // is left, the new pair is dropped without notice. Duplicates are not looked for.
        if (!entry.identifier.empty()) continue;
        entry.identifier = emc::cut_to(identifier, 50);
        entry.qualifier = emc::cut_to(qualifier, 3);
        return;
    }
}

void HL_2000A(ProfRun& run) {
    // Counted up before use, so a counter standing at 4 gives this level the number 5; the number
    // is also kept as level_number.
    unsigned long number = ++run.env.counters.hl;
    run.billing.level_number = number;
    // A new billing level has no subscriber or patient level below it yet.
    run.subscriber.subscriber_level = 0;
    run.subscriber.patient_level = 0;
    run.seg.add("HL");
    run.seg.addf("%lu", number);
    // The parent element stays empty because the billing provider is the top level. Level code 20
    // and the flag 1 for levels below follow it.
    run.seg.add("");
    run.seg.add("20");
    run.seg.add("1");
    run.seg.emit_segment(1, 0);
}

void PRV_2000A(ProfRun& run) {
    // A BA0-31 starting with "G" suppresses the segment unless BA0-53 starts with "Y".
    if (starts_with(run.view(rt::BA0, 31), "G") && !starts_with(run.view(rt::BA0, 53), "Y")) return;
    bool patient_provider = !run.Is5010() && run.view(rt::BA0, 50) == "PT";
    run.seg.add("PRV");
    run.seg.add(patient_provider ? "PT" : "BI");
    run.seg.add(run.Is5010() ? "PXC" : "ZZ");
    add_cut_and_trim(run, run.field(rt::BA0, 30), version_width(run, 30, 50));
    run.seg.emit_segment(1, 10);
}

bool NM1_2010AA(ProfRun& run, int mode) {
    auto& st = run.billing;
    // In build-only mode the text stays in SegmentBuffer for the caller to take, and the slot and
    // address of the last written provider are left alone.
    bool emit = mode != kBuildOnly;
    if (emit) {
        st.billing_slot.clear();
        st.billing_address.clear();
    }
    std::string last = run.field(rt::BA0, 58), first = run.field(rt::BA0, 59);
    // A person needs both last and first name; with either missing, the name comes from BA0-57
    // instead.
    bool person = !last.empty() && !first.empty();
    std::string name;
    run.seg.add("NM1");
    run.seg.add("85");
    name = person ? last : run.field(rt::BA0, 57);
    add_entity_name(run, person, name, first, run.field(rt::BA0, 60), run.field(rt::BA0, 61));
    // NPI; in 004010 failing that the tax identifier (social security number
    // when BA0-8 says so, else employer identification number).
    std::string qualifier, identifier;
    choose_primary_identifier(run, run.field(rt::BA0, 49), run.field(rt::BA0, 8), run.field(rt::BA0, 35), qualifier,
                              identifier);
    run.seg.add(qualifier);
    run.seg.addf("%.80s", identifier.c_str());
    if (!emit) return true;

    // Kept for PER_2010AA, which uses it when BA0-29 is empty. A person is turned round: last
    // "Lee" and first "Ann" become "Ann Lee".
    st.contact_name = emc::cut_to(person ? first + " " + last : name, 60);
    st.billing_slot.name = emc::cut_to(name, 60);
    st.billing_slot.first_name = emc::cut_to(first, 35);
    // Stored before the segment is emitted. write_tax_ref compares with this value to avoid
    // repeating the number in a REF.
    st.billing_slot.primary_identifier = emc::cut_to(identifier, 50);
    st.billing_slot.primary_qualifier = qualifier;
    return run.seg.emit_segment(1, 0);
}

bool N3_2010AA(ProfRun& run, int mode) {
    auto& st = run.billing;
    // Set in both modes, because N4_2010AA reads it to take the city from the same address as the
    // street.
    st.address_set = 1;
    std::string line1, line2;
    run.seg.add("N3");
    if (!run.field(rt::BA1, kAddressSet1.line1).empty()) {
        add_address_lines(run, kAddressSet1, line1, line2);
    } else if (!run.field(rt::BA1, kAddressSet2.line1).empty()) {
        // The pay-to street stands in only when the billing street is empty. When both are empty,
        // set 1 stays selected and no address line is added.
        st.address_set = 2;
        add_address_lines(run, kAddressSet2, line1, line2);
    }
    if (mode == kBuildOnly) return true;
    st.billing_address.line1 = line1;
    st.billing_address.line2 = line2;
    return run.seg.emit_segment(1, 2);
}

bool N4_2010AA(ProfRun& run, int mode) {
    auto& st = run.billing;
    ProviderAddress written;
    run.seg.add("N4");
    // N3_2010AA must have run just before for the same claim; a stale address_set would join the
    // street of one address to the city of the other.
    add_city_state_zip(run, st.address_set == 2 ? kAddressSet2 : kAddressSet1, written);
    if (mode == kBuildOnly) return true;
    // Copied field by field, since assigning the whole address would erase the street lines stored
    // by N3_2010AA.
    st.billing_address.city = written.city;
    st.billing_address.state = written.state;
    st.billing_address.postal_code = written.postal_code;
    st.billing_address.country = written.country;
    return run.seg.emit_segment(1, 4);
}

void REF_2010AA(ProfRun& run) {
    if (run.Is5010()) {
        REF_2010AA_5010(run);
    } else {
        REF_2010AA_4010(run);
    }
}

void PER_2010AA(ProfRun& run) {
    auto& st = run.billing;
    if (!run.Is5010() && run.IsDental()) return;
    std::string override_name = run.field(rt::BA0, 29);
    // Replaces the stored name, not just the one written here. Without an override, the name left
    // by an emitting NM1_2010AA is used, so that call has to come first.
    if (!override_name.empty()) st.contact_name = emc::cut_to(override_name, 60);
    const std::string& name = st.contact_name;
    // The submitter's contact again: only when forced.
    if (run.view(rt::BA0, 55) != "Y" && !name.empty() && name == run.field(rt::AA0, 13)) return;

    run.seg.add("PER");
    run.seg.add("IC");
    run.seg.addf("%.60s", name.c_str());
    std::string phone = run.field(rt::BA1, 12);
    // A number of nothing but zeros counts as not given, and its qualifier is left out with it.
    if (!phone.empty() && !zeros_only(phone)) add_contact_number(run, "TE", phone);
    std::string fax = run.field(rt::BA1, 42);
    if (!fax.empty() && !zeros_only(fax)) add_contact_number(run, "FX", fax);
    if (run.Is5010()) {
        std::string email = run.field(rt::BA2, 2);
        if (!email.empty()) add_contact_number(run, "EM", email);
    }
    run.seg.emit_segment(1, 8);
}

// Builds the NM1, N3 and N4 texts of both providers without emitting them. NM1_2010AB compares
// them when it emits, and FindFirstDiscreteRendering compares them with the line providers, so
// this must run before either for each claim.
void prerender_pay_to(ProfRun& run) {
    auto& st = run.billing;
    run.seg.SegmentBuffer.clear();
    NM1_2010AA(run, kBuildOnly);
    st.billing_nm1_text = take_built_text(run);
    // N3 comes before N4 here too, as it selects the address set that N4 uses.
    N3_2010AA(run, kBuildOnly);
    st.billing_n3_text = take_built_text(run);
    N4_2010AA(run, kBuildOnly);
    st.billing_n4_text = take_built_text(run);

    // Emptied first so that a claim without a pay-to provider does not inherit the texts of an
    // earlier one; an empty NM1 text later means that there is none.
    st.pay_to_nm1_text.clear();
    st.pay_to_n3_text.clear();
    st.pay_to_n4_text.clear();
    bool pay_to = NM1_2010AB(run, kBuildOnly);
    if (pay_to) {
        st.pay_to_nm1_text = take_built_text(run);
        // A pay-to address with next to nothing in it stands for the billing
        // address.
        N3_2010AB(run, kBuildOnly);
        st.pay_to_n3_text = take_built_text(run);
        // The size includes the segment name: "N3*A" has 4 characters and is replaced by the
        // billing text, so that the two addresses then compare as equal.
        if (st.pay_to_n3_text.size() < 5) st.pay_to_n3_text = st.billing_n3_text;
        N4_2010AB(run, kBuildOnly);
        st.pay_to_n4_text = take_built_text(run);
        // The same for the city line: "N4*NY" has 5 characters and is replaced, while "N4**NY" has
        // 6 and is kept.
        if (st.pay_to_n4_text.size() < 6) st.pay_to_n4_text = st.billing_n4_text;
    }
    run.seg.SegmentBuffer.clear();
}

bool NM1_2010AB(ProfRun& run, int mode) {
    auto& st = run.billing;
    bool emit = mode != kBuildOnly;
    // Cleared before the early returns, so a pay-to provider that is left out also leaves an empty
    // slot.
    if (emit) st.pay_to_slot.clear();
    std::string organisation = run.field(rt::BA1, 20), last = run.field(rt::BA1, 21);
    if (!run.Is5010() && organisation.empty() && last.empty()) return false;
    // The 005010 segment carries no name, so the street in BA1-39 decides whether there is a
    // pay-to address at all.
    if (run.Is5010() && run.field(rt::BA1, 39).empty()) return false;

    // A pay-to provider that repeats the billing provider is left out unless
    // forced.
    if (emit && run.view(rt::BA0, 56) != "Y") {
        // These texts come from prerender_pay_to. In build-only mode the comparison is skipped,
        // because the texts are then still being made.
        bool same_address = st.pay_to_n3_text == st.billing_n3_text &&
                            st.pay_to_n4_text == st.billing_n4_text;
        bool same_name = past_entity_code(st.pay_to_nm1_text) == past_entity_code(st.billing_nm1_text);
        // An equal address is enough in 005010; in 004010 the name and identifier must agree as
        // well, so another payee at the same address is still written.
        if (same_address && (run.Is5010() || same_name)) return false;
    }

    std::string name, first = run.field(rt::BA1, 22), qualifier, identifier;
    run.seg.add("NM1");
    run.seg.add("87");
    if (!run.Is5010()) {
        bool person = !last.empty() && !first.empty();
        name = person ? last : organisation;
        add_entity_name(run, person, name, first, run.field(rt::BA1, 23), run.field(rt::BA1, 30));
        choose_primary_identifier(run, run.field(rt::BA1, 35), run.field(rt::BA1, 25), run.field(rt::BA1, 24),
                                  qualifier, identifier);
        run.seg.add(qualifier);
        run.seg.addf("%.80s", identifier.c_str());
        if (name.empty() || identifier.empty()) {
            // The half-built segment is thrown away so that its elements do not run into the next
            // one.
            run.seg.SegmentBuffer.clear();
            return false;
        }
    } else {
        // Entity type 2, a non-person; nothing else is added to the segment in 005010.
        run.seg.add("2");
    }
    if (!emit) return true;

    // In 005010 name, identifier and qualifier were not filled above, so those slot fields stay
    // empty.
    st.pay_to_slot.name = emc::cut_to(name, 60);
    st.pay_to_slot.first_name = emc::cut_to(first, 35);
    st.pay_to_slot.primary_identifier = emc::cut_to(identifier, 50);
    st.pay_to_slot.primary_qualifier = qualifier;
    run.seg.emit_segment(1, 0);
    // Tells the caller that a pay-to provider applies, whatever emit_segment returned.
    return true;
}

bool N3_2010AB(ProfRun& run, int mode) {
    std::string line1, line2;
    run.seg.add("N3");
    // Uses set 2 regardless of address_set, which belongs to the billing address.
    add_address_lines(run, kAddressSet2, line1, line2);
    if (mode == kBuildOnly) return true;
    return run.seg.emit_segment(1, 4);
}

bool N4_2010AB(ProfRun& run, int mode) {
    ProviderAddress written;
    run.seg.add("N4");
    add_city_state_zip(run, kAddressSet2, written);
    if (mode == kBuildOnly) return true;
    return run.seg.emit_segment(1, 4);
}

void REF_2010AB(ProfRun& run) {
    if (run.Is5010()) return;
    auto& slot = run.billing.pay_to_slot;
    // Each pair gives the BA1 field of the identifier first and that of its qualifier second.
    static constexpr int kPairs[3][2] = {{26, 27}, {31, 32}, {33, 34}};
    for (const auto& pair : kPairs) {
        std::string identifier = run.field(rt::BA1, pair[0]), qualifier = run.field(rt::BA1, pair[1]);
        if (identifier.empty() || qualifier.empty() || is_primary_qualifier(qualifier)) continue;
        write_provider_ref(run, slot, qualifier, identifier, 0);
    }
    // Needs the primary identifier stored by an emitting NM1_2010AB; a tax number already written
    // there is not repeated.
    write_tax_ref(run, slot, run.field(rt::BA1, 24), run.field(rt::BA1, 25));
}

// Looks for the first service line whose rendering provider is neither the billing nor the pay-to
// provider, or is forced. It needs the texts of prerender_pay_to, uses SegmentBuffer as scratch
// space and leaves the FA0 cursor where the search ended.
void FindFirstDiscreteRendering(ProfRun& run) {
    auto& st = run.billing;
    // Reset first, so that a claim without such a line does not keep the answer of the one before.
    st.discrete_rendering_found = false;
    st.discrete_rendering_line = 0;
    const std::string billing = past_entity_code(st.billing_nm1_text);
    const std::string pay_to = past_entity_code(st.pay_to_nm1_text);
    bool has_pay_to = !st.pay_to_nm1_text.empty();

    for (int line = run.emc.select_EMC_record(rt::FA0, emc::kFirst); line != 0;
         line = run.emc.select_EMC_record(rt::FA0, emc::kNext)) {
        run.seg.SegmentBuffer.clear();
        // The line's own provider records, not those of the line last built
        // (possibly of an earlier claim), decide about its rendering provider.
        build_line_provider_table(run, run.LineProviderTable);
        NM1_2420A(run, false);
        // The line writers may move the FA0 cursor: stay on this line.
        run.emc.select_EMC_record(rt::FA0, line);
        std::string text = take_built_text(run);
        // A line with no NM1 text has no rendering provider to report, so it is passed over even
        // when FA0-81 is "Y".
        if (text.empty() || text[0] != 'N') continue;

        bool chosen = run.view(rt::FA0, 81) == "Y";  // forced
        if (!chosen) {
            std::string rendering = past_entity_code(text);
            // The texts are compared without their entity codes: "NM1*82*1*LEE" and "NM1*85*1*LEE"
            // both leave "1*LEE", so that line is not chosen. The pay-to text counts only when
            // there is a pay-to provider.
            chosen = rendering != billing && !(has_pay_to && rendering == pay_to);
        }
        if (chosen) {
            st.discrete_rendering_found = true;
            st.discrete_rendering_line = line;
            break;
        }
    }
    run.seg.SegmentBuffer.clear();
}

}  // namespace prof
