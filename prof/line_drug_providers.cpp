// SPDX-License-Identifier: Apache-2.0
#include "prof/line_drug_providers.h"

#include <initializer_list>
#include <string_view>

#include "emc/code_lists.h"
#include "emc/conversions.h"
#include "prof/billing_provider.h"
#include "prof/claim_information.h"
#include "prof/run_context.h"
#include "prof/segment_helpers.h"
#include "x12out/line_segments.h"

namespace prof {

namespace {

namespace rt = emc::rt;

// Qualifiers of a primary identifier (NM108): never written as a REF.
bool is_primary_qualifier(std::string_view qualifier) { return emc::qualifier_class(qualifier) == 1; }

bool in_list(std::string_view value, std::initializer_list<std::string_view> list) {
    // Compares whole values, and an empty list matches nothing, which is what the rules with no
    // extra skipped qualifiers rely on.
    for (std::string_view item : list) {
        if (value == item) return true;
    }
    return false;
}

// Qualifiers a 005010 rendering provider REF may carry.
constexpr std::string_view kRenderingQualifiers5010 = "|0B|1G|G2|LU|";

// REF01, REF02 (cut-and-trim 30 / 50) and, in 005010 with an other payer's
// identifier, REF03 empty and REF04 "2U" composite. Returns the REF02 value
// when the segment was written, empty otherwise.
std::string write_ref(ProfRun& run, const std::string& qualifier, const std::string& identifier,
                      const std::string& payer_identifier) {
    // Shared by the line REF writers. The result serves two purposes: callers count a segment only
    // when it is not empty, and REF_2420A stores it in the slot in the form that was written.
    auto& seg = run.seg;
    const int n = version_width(run, 30, 50);
    std::string value = emc::cut_and_trim(identifier, static_cast<std::size_t>(n));
    seg.add("REF");
    seg.add(qualifier);
    seg.addf("%.*s", n, value.c_str());
    // In 004010 the other payer's identifier is dropped and the REF ends after REF02. In 005010
    // the empty REF03 is needed so that the composite lands in REF04.
    if (run.Is5010() && !payer_identifier.empty()) {
        seg.add("");
        seg.add(std::string("2U") + seg.delimiters().component +
                x12out::strprintf("%.30s", payer_identifier.c_str()));
    }
    return seg.emit_segment(1, 0) ? value : std::string();
}

// A provider's secondary identifiers that take part in comparisons: in order
// up to the first empty identifier, leaving out the taxonomy qualifiers "ZZ"
// and "PXC" and, in 005010, the tax identifiers "EI" and "SY".
template <class Visit>
bool any_compared_secondary(const ProfRun& run, const ProviderEntry& entry, Visit differs) {
    // The visitor returns true for an identifier that differs, and the first such identifier ends
    // the search. An entry with no identifier left to compare therefore counts as not different.
    for (const SecondaryIdentifier& id : entry.secondary) {
        if (id.identifier.empty()) break;
        if (in_list(id.qualifier, {"ZZ", "PXC"})) continue;
        if (run.Is5010() && in_list(id.qualifier, {"EI", "SY"})) continue;
        if (differs(id)) return true;
    }
    return false;
}

// The line provider says something its claim slot does not: another name or
// first name, another primary identifier or a secondary identifier the slot
// does not carry.
bool differs_from_slot(const ProfRun& run, const ProviderEntry& entry, const emc::ProviderSlot& slot) {
    // Works in one direction only: identifiers the slot has and the line entry lacks are not a
    // difference. The line loop is for what the line adds or changes.
    if (entry.last_name != slot.name || entry.first_name != slot.first_name) return true;
    if (emc::identifier_is_new(slot, entry.primary_qualifier, entry.primary_identifier)) return true;
    return any_compared_secondary(run, entry, [&](const SecondaryIdentifier& id) {
        return emc::identifier_is_new(slot, id.qualifier, id.identifier);
    });
}

// The rendering provider in force on the current line: the line's own 2420A
// when it was written, else the claim's rendering provider when a line of the
// claim has one of its own, else the billing provider.
const emc::ProviderSlot& rendering_in_force(const ProfRun& run) {
    // Depends on NM1_2420A having run for the current line, because that call resets and fills
    // line_rendering_slot and line_rendering_written. The result refers to state inside run, so it
    // changes when that state does.
    if (run.billing.discrete_rendering_found) {
        if (run.line_providers.line_rendering_written) return run.line_providers.line_rendering_slot;
        return run.claim.claim_slots[kRenderingSlot];
    }
    return run.billing.billing_slot;
}

// Tests an entry against the provider from rendering_in_force. Names are compared even when empty,
// while the primary identifier counts only when the entry has one.
bool differs_from_rendering(const ProfRun& run, const ProviderEntry& entry) {
    const emc::ProviderSlot& ref = rendering_in_force(run);
    if (entry.last_name != ref.name || entry.first_name != ref.first_name) return true;
    // An entry without a primary identifier is not different for that reason. When it has one,
    // both value and qualifier must agree, so the same number under another qualifier counts as
    // different.
    if (!entry.primary_identifier.empty() && (entry.primary_identifier != ref.primary_identifier ||
                                              entry.primary_qualifier != ref.primary_qualifier)) {
        return true;
    }
    return any_compared_secondary(run, entry, [&](const SecondaryIdentifier& id) {
        for (const emc::ProviderIdentifier& known : ref.secondary) {
            if (known.identifier.empty()) break;
            // Both parts must match one known identifier. When the loop ends without a match, the
            // identifier is new and the entry differs.
            if (known.identifier == id.identifier && known.qualifier == id.qualifier) return false;
        }
        return true;
    });
}

// NM1 of a person from a line provider entry: entity identifier code, the
// given NM102, names, primary qualifier and identifier.
bool write_person_nm1(ProfRun& run, const ProviderEntry& entry, const std::string& entity_type) {
    // Builds NM101 to NM109 in order. The empty element after the middle name is NM106; without it
    // the suffix, qualifier and identifier would each move one place forward.
    auto& seg = run.seg;
    seg.add("NM1");
    seg.addf("%.3s", entry.entity_identifier.c_str());
    seg.add(entity_type);
    add_cut_and_trim(run, entry.last_name, version_width(run, 35, 60));
    add_cut_and_trim(run, entry.first_name, version_width(run, 25, 35));
    seg.addf("%.25s", entry.middle_name.c_str());
    seg.add("");
    seg.addf("%.10s", entry.suffix.c_str());
    seg.addf("%.2s", entry.primary_qualifier.c_str());
    seg.addf("%.80s", entry.primary_identifier.c_str());
    return seg.emit_segment(1, 0);
}

// Writes both address lines of a location, each cut to 55 characters. Callers are expected to have
// decided already that the loop is wanted, as nothing is tested here.
void write_address_n3(ProfRun& run, const std::string& line1, const std::string& line2) {
    run.seg.add("N3");
    run.seg.addf("%.55s", line1.c_str());
    run.seg.addf("%.55s", line2.c_str());
    run.seg.emit_segment(1, 4);
}

// The facility flag selects which postal code rule is applied before the cut to 11 characters.
// Only N4_2420C passes true; the ordering provider and the ambulance locations use the general
// rule.
void write_address_n4(ProfRun& run, const std::string& city, const std::string& state,
                      const std::string& postal_code, const std::string& country, bool facility) {
    run.seg.add("N4");
    run.seg.addf("%.30s", city.c_str());
    run.seg.addf("%.2s", state.c_str());
    run.seg.addf("%.11s",
                 (facility ? facility_postal_code_rule(run, postal_code) : postal_code_rule(postal_code)).c_str());
    run.seg.addf("%.3s", country.c_str());
    run.seg.emit_segment(1, 4);
}

// How the members of the line REF family differ.
struct LineRefRules {
    // Counts segments written, not identifiers looked at, so skipped ones do not use up the limit.
    int limit;
    const char* default_qualifier;
    // The list does not own its items. That works because the rules are built inside each call and
    // used before it returns; a copy kept for later would refer to an array that no longer exists.
    std::initializer_list<std::string_view> skipped;  // besides "24", "34", "XX"
};

// The secondary identifiers of a line provider as REF segments, in order up to
// the first empty identifier, at most rules.limit of them.
void write_line_refs(ProfRun& run, const ProviderEntry& entry, const LineRefRules& rules) {
    // The default qualifier is put in before the exclusions are tested, so an identifier without a
    // qualifier is judged by the default. With the default "1G" and "1G" among the skipped ones it
    // would never be written.
    int written = 0;
    for (const SecondaryIdentifier& id : entry.secondary) {
        // An empty identifier ends the whole list, whereas a skipped qualifier below only passes
        // over one entry.
        if (written >= rules.limit || id.identifier.empty()) break;
        std::string qualifier = id.qualifier.empty() ? rules.default_qualifier : id.qualifier;
        if (is_primary_qualifier(qualifier) || in_list(qualifier, rules.skipped)) continue;
        if (!write_ref(run, qualifier, id.identifier, id.payer_identifier).empty()) ++written;
    }
}

// Field numbers of a line's GA0 location: name (0 for none), line 1 ..
// country, and the FB0 flag that writes the line loop anyway.
struct LocationFields {
    // Used for reading and comparing in location_differs. The N3 and N4 writers of 2420G and 2420H
    // repeat the same numbers as literals, so a changed field number must be changed in both
    // places.
    int name, line1, line2, city, state, postal_code, country;
    int force_flag;
};
constexpr LocationFields kPickUp{0, 27, 28, 29, 30, 31, 32, 65};
constexpr LocationFields kDropOff{33, 34, 35, 36, 37, 38, 39, 66};

// NM1 2420G / 2420H: the line names a location and it is not the claim's
// (the claim's 2310E / 2310F location, compared as that loop wrote it).
bool location_differs(ProfRun& run, const LocationFields& f, const AmbulanceLocation& claim) {
    // A line location is written only next to one on the claim. With none there, not even the
    // force flag has an effect, as it is tested further down.
    if (run.IsDental() || claim.record == 0) return false;
    std::string line1;
    int line_record = run.emc.get_EMC_field(rt::GA0, emc::kCurrent, f.line1, line1);
    // Needs both a current GA0 record and a first address line. A record that fills only the city
    // or the name does not count as naming a location.
    if (line_record == 0 || line1.empty()) return false;
    // Stands before the comparisons, so "Y" writes the loop even when the address equals the
    // claim's.
    if (run.view(rt::FB0, f.force_flag) == "Y") return true;
    // Only a line record after the claim's one can differ. With the claim's record at 7, a line
    // record 7 or lower ends here, and a line record 9 goes on to the comparison.
    if (claim.record >= line_record) return false;
    auto at = [&](int field) { return run.emc.field_at(line_record, field); };
    // The pick-up has no name field, so an empty name is compared with the claim's. The drop-off
    // reads field 33, cut to the 60 characters that NM1_2420H_AMB writes.
    std::string name = f.name ? emc::cut_to(at(f.name), 60) : std::string();
    const ProviderAddress& a = claim.address;
    // Each part is cut to the width the segments use, and the postal code passes through its rule
    // first. Otherwise a long street or a differently formatted postal code would look like
    // another location.
    return name != claim.name || emc::cut_to(line1, 55) != a.line1 || emc::cut_to(at(f.line2), 55) != a.line2 ||
           emc::cut_to(at(f.city), 30) != a.city || emc::cut_to(at(f.state), 2) != a.state ||
           emc::cut_to(postal_code_rule(at(f.postal_code)), 11) != a.postal_code ||
           emc::cut_to(at(f.country), 3) != a.country;
}

}  // namespace

// ---- 2410 drug identification -----------------------------------------------

bool LIN_2410(ProfRun& run) {
    // A drug code in FB0-76 is what opens the 2410 loop: without it nothing is written and the
    // result is false.
    std::string drug = run.field(rt::FB0, 76);
    if (drug.empty()) return false;
    std::string qualifier = run.field(rt::FB0, 77);
    if (qualifier.empty()) qualifier = "N4";
    // In 004010 only "N4" may be written. The default was filled in above, so an empty qualifier
    // passes here in either version.
    if (qualifier != "N4" && !run.version.Is5010A1 && !run.version.Is5010Other) return false;
    auto& seg = run.seg;
    seg.add("LIN");
    // LIN01 stays empty, which puts the qualifier in LIN02 and the drug code in LIN03.
    seg.add("");
    seg.add(qualifier);
    seg.add(drug);
    return seg.emit_segment(1, 0);
}

void CTP_2410(ProfRun& run) {
    x12out::write_drug_pricing(run, run.field(rt::FB0, 38), run.field(rt::FB0, 39), run.field(rt::FB0, 40));
}

void REF_2410(ProfRun& run) { x12out::write_drug_reference(run, run.field(rt::FB0, 42), run.field(rt::FB0, 41)); }

// ---- 2420A rendering provider -----------------------------------------------

bool NM1_2420A(ProfRun& run, bool emit) {
    auto& st = run.line_providers;
    // Cleared before the first return, so that rendering_in_force does not see the previous line's
    // provider when this line writes none.
    st.line_rendering_slot.clear();
    st.line_rendering_written = false;
    const bool is5010 = run.Is5010();

    std::string last = run.field(rt::FB1, 36), first = run.field(rt::FB1, 37);
    // A person needs both names. With last name "SMITH" and no first name, the entry is an
    // organization: it is called by FB1-35, or "SMITH" when that is empty too.
    const bool person = !last.empty() && !first.empty();
    std::string name = last;
    if (!person) {
        name = run.field(rt::FB1, 35);
        if (name.empty()) name = last;
        // An organization has no first name, and one left here would make the comparison with the
        // claim's slot fail and end up in the line's slot.
        first.clear();
    }
    if (name.empty()) return false;

    std::string identifier, qualifier;
    choose_primary_identifier(run, run.field(rt::FA0, 82), run.field(rt::FA0, 70), run.field(rt::FA0, 69), qualifier,
                              identifier);
    // In 004010 the loop is not written without a primary identifier; in 005010 a name is enough.
    if (!is5010 && identifier.empty()) return false;

    const emc::ProviderSlot& claim_rendering = run.claim.claim_slots[kRenderingSlot];
    // The names are cut to the widths used in the slots, so a long name equal to the claim's does
    // not look new. Any one difference is enough, and so is "Y" in FA0-81.
    bool written = emc::cut_to(name, 60) != claim_rendering.name ||
                   emc::cut_to(first, 35) != claim_rendering.first_name ||
                   emc::identifier_is_new(claim_rendering, qualifier, identifier) ||
                   run.view(rt::FA0, 81) == "Y";
    // A provider equal to the claim's is still written in 005010 when the line's "RNDL" entry has
    // a secondary identifier, because REF_2420A needs an NM1 to write it under.
    if (!written && is5010) {
        int index = lookup_provider(run.LineProviderTable, "RNDL", 0);
        written = index >= 0 && !run.LineProviderTable[static_cast<std::size_t>(index)]
                                     .secondary[0].identifier.empty();
    }
    if (!written) return false;
    st.line_rendering_written = true;

    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("82");
    add_entity_name(run, person, name, first, run.field(rt::FB1, 38), run.field(rt::FB1, 39));
    seg.addf("%.2s", qualifier.c_str());
    seg.addf("%.80s", identifier.c_str());

    // The slot is filled for later comparisons: differs_from_rendering reads it for the ordering
    // and referring providers, and REF_2420A adds the secondary identifiers to it.
    st.line_rendering_slot.name = emc::cut_to(name, 60);
    st.line_rendering_slot.first_name = emc::cut_to(first, 35);
    st.line_rendering_slot.primary_identifier = emc::cut_to(identifier, 50);
    st.line_rendering_slot.primary_qualifier = qualifier;
    // With emit false the slot, the flag and the result are the same as with true, but the segment
    // is not emitted by this call.
    if (emit) seg.emit_segment(1, 0);
    return true;
}

void PRV_2420A(ProfRun& run) {
    std::string taxonomy = run.field(rt::FA0, 68);
    if (taxonomy.empty()) return;
    auto& seg = run.seg;
    seg.add("PRV");
    seg.add("PE");
    seg.add(run.Is5010() ? "PXC" : "ZZ");
    add_cut_and_trim(run, taxonomy, version_width(run, 30, 50));
    seg.emit_segment(1, 0);
}

void REF_2420A(ProfRun& run) {
    // This is the slot NM1_2420A filled for the same line. That call clears it, so it must come
    // first; otherwise the identifiers added here would be lost.
    auto& slot = run.line_providers.line_rendering_slot;
    const bool is5010 = run.Is5010();
    // One limit for all sources together. The order of the calls below thus decides which
    // identifiers are kept when there are too many.
    const int limit = is5010 ? 20 : 5;
    int written = 0;

    auto write = [&](const std::string& qualifier, const std::string& identifier,
                     const std::string& payer_identifier) {
        if (written >= limit) return;
        std::string value = write_ref(run, qualifier, identifier, payer_identifier);
        // A segment that was not written is neither counted nor added to the slot, so the slot
        // lists only what the line really carries.
        if (value.empty()) return;
        ++written;
        add_secondary_identifier(slot, value, qualifier);
    };
    // An identifier of the line record with its qualifier: written when both
    // are filled, the qualifier is not a primary one and, in 005010, it is one
    // this loop carries (after the legacy provider number qualifiers became
    // "G2").
    auto source = [&](const std::string& identifier, std::string qualifier) {
        if (identifier.empty() || qualifier.empty() || is_primary_qualifier(qualifier)) return;
        // Applies to the fields of the line records only. The "RNDL" entries at the end call write
        // directly and do not pass through this list.
        if (is5010 && !emc::qualifier_in_list(qualifier, kRenderingQualifiers5010)) return;
        write(qualifier, identifier, "");
    };
    auto defaulted = [](std::string qualifier, const char* fallback) {
        return qualifier.empty() ? std::string(fallback) : qualifier;
    };

    // Only this field and FB1-17 have a default qualifier. The others pass theirs as read, and
    // source drops them when it is empty.
    source(run.field(rt::FA0, 23), defaulted(run.field(rt::FA0, 72), "G2"));
    source(run.field(rt::FA0, 85), run.field(rt::FA0, 86));
    if (!is5010) {
        // The tax identifier, when it is not already NM109.
        std::string tax = run.field(rt::FA0, 69);
        if (!tax.empty() && tax != slot.primary_identifier) {
            // Any FA0-70 that begins with "S" gives "SY", everything else "EI", including an empty
            // field.
            write(starts_with(run.view(rt::FA0, 70), "S") ? "SY" : "EI", tax, "");
        }
    }
    std::string upin_qualifier = defaulted(run.field(rt::FB1, 26), "1G");
    // A 004010 dental claim leaves out an identifier qualified "1G". As "1G" is also the default,
    // one without a qualifier is left out as well; any other qualifier is passed on.
    if (is5010 || !run.IsDental() || upin_qualifier != "1G") source(run.field(rt::FB1, 17), upin_qualifier);
    source(run.field(rt::FA0, 74), run.field(rt::FA0, 75));
    source(run.field(rt::FA0, 76), run.field(rt::FA0, 77));

    if (is5010) {
        int index = lookup_provider(run.LineProviderTable, "RNDL", 0);
        // No entry for the line's rendering provider: the REFs from the record fields above are
        // all there is.
        if (index < 0) return;
        const ProviderEntry& entry = run.LineProviderTable[static_cast<std::size_t>(index)];
        for (const SecondaryIdentifier& id : entry.secondary) {
            // The limit is tested here as well as in write, so the walk ends instead of trying the
            // remaining identifiers in vain.
            if (id.identifier.empty() || written >= limit) break;
            std::string qualifier = defaulted(id.qualifier, "1G");
            if (is_primary_qualifier(qualifier)) continue;
            write(qualifier, id.identifier, id.payer_identifier);
        }
    }
}

// ---- 2420B purchased service ------------------------------------------------

bool NM1_2420B(ProfRun& run, const ProviderEntry& entry) {
    if (run.IsDental()) return false;
    // In 004010 this loop goes with a PS1 segment, so it is written only when ps1_written is set
    // for the line.
    if (!run.Is5010() && !run.line.ps1_written) return false;
    // A reference into the run state, so the value outlives this call. It is set once, by the
    // first entry with a real name, and then serves entries without one. If the first named entry
    // has type "2", a later placeholder entry of type "1" is written with "2".
    auto& remembered = run.line_providers.purchased_service_entity_type;
    std::string entity_type;
    if (!entry.last_name.empty() && entry.last_name != "PURCHASED SERVICE NAME PLACEHOLDER") {
        entity_type = entry.entity_type;
        if (remembered.empty()) remembered = entity_type;
    } else {
        entity_type = remembered.empty() ? entry.entity_type : remembered;
    }
    auto& seg = run.seg;
    seg.add("NM1");
    seg.addf("%.3s", entry.entity_identifier.c_str());
    seg.addf("%.1s", entity_type.c_str());
    // NM103 to NM107 stay empty. The name only takes part in choosing the entity type and is not
    // written.
    for (int i = 0; i < 5; ++i) seg.add("");
    seg.addf("%.2s", entry.primary_qualifier.c_str());
    seg.addf("%.80s", entry.primary_identifier.c_str());
    return seg.emit_segment(1, 0);
}

void REF_2420B(ProfRun& run, const ProviderEntry& entry) {
    if (run.Is5010()) write_line_refs(run, entry, {20, "1G", {"EI", "SY"}});
    else write_line_refs(run, entry, {5, "1G", {}});
}

// ---- 2420C service facility -------------------------------------------------

bool NM1_2420C(ProfRun& run, const ProviderEntry& entry) {
    const bool is5010 = run.Is5010();
    const bool dental = run.IsDental();
    if (!is5010 && dental) return false;
    // A name is required in 005010. In 004010 it may be empty only when FA0-7 is "12".
    if (entry.last_name.empty() && (is5010 || run.view(rt::FA0, 7) != "12")) return false;
    if (entry.address1.empty()) return false;
    if (is5010) {
        // "Y" in FA0-89 turns off the comparisons below, so that a facility equal to the billing
        // provider or the claim's facility is written too.
        if (run.view(rt::FA0, 89) != "Y") {
            auto same_provider = [&](const emc::ProviderSlot& slot) {
                return entry.last_name == slot.name && entry.primary_qualifier == slot.primary_qualifier &&
                       entry.primary_identifier == slot.primary_identifier;
            };
            auto same_address = [&](const ProviderAddress& address) {
                // The postal code and the country are not compared: two addresses that differ only
                // there count as the same.
                return entry.address1 == address.line1 && entry.address2 == address.line2 &&
                       entry.city == address.city && entry.state == address.state;
            };
            // One match out of the four is enough to leave the loop out, so a facility with
            // another name at the billing address is not written either.
            if (same_provider(run.billing.billing_slot) ||
                same_provider(run.claim.claim_slots[kServiceFacilitySlot]) ||
                same_address(run.billing.billing_address) || same_address(run.claim.claim_provider_address)) {
                return false;
            }
        }
        // Applies even after FA0-89 has forced the loop: with an ambulance record present, FA0-90
        // must be "Y" as well.
        if (run.diagnoses.ambulance_record != 0 && run.view(rt::FA0, 90) != "Y") return false;
    }

    // In 005010 the code is always "77". In 004010 the entry's own code is used first and the
    // claim's place of service decides only when there is none: "81" gives "LI", "11" gives "77"
    // and "21" gives "FA".
    std::string entity = "77";
    if (!is5010) {
        entity = entry.entity_identifier;
        if (entity.empty()) {
            const std::string& place = run.claim.claim_place_of_service;
            if (dental) entity = "71";
            else if (place == "81") entity = "LI";
            else if (in_list(place, {"11", "12", "41", "42", "99"})) entity = "77";
            else entity = "FA";
        }
    }
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add(entity);
    seg.add("2");
    add_cut_and_trim(run, entry.last_name, version_width(run, 35, 60));
    // Four empty elements, NM104 to NM107, keep the qualifier in NM108.
    for (int i = 0; i < 4; ++i) seg.add("");
    seg.addf("%.2s", entry.primary_qualifier.c_str());
    seg.addf("%.80s", entry.primary_identifier.c_str());
    return seg.emit_segment(1, 0);
}

void N3_2420C(ProfRun& run, const ProviderEntry& entry) { write_address_n3(run, entry.address1, entry.address2); }

void N4_2420C(ProfRun& run, const ProviderEntry& entry) {
    write_address_n4(run, entry.city, entry.state, entry.postal_code, entry.country, true);
}

void REF_2420C(ProfRun& run, const ProviderEntry& entry) {
    if (run.IsDental()) write_line_refs(run, entry, {run.Is5010() ? 20 : 5, "1G", {"EI", "SY"}});
    else if (run.Is5010()) write_line_refs(run, entry, {3, "G2", {"EI", "SY", "1G"}});
    else write_line_refs(run, entry, {3, "1G", {"EI", "SY"}});
}

// ---- 2420D supervising ------------------------------------------------------

bool NM1_2420D(ProfRun& run, const ProviderEntry& entry) {
    const bool is5010 = run.Is5010();
    if (!is5010 && run.IsDental()) return false;
    // A first name is required in 004010 only.
    if (entry.last_name.empty() || (!is5010 && entry.first_name.empty())) return false;
    // "Y" in FB0-60 writes the supervising provider even when it equals the claim's. It does not
    // override the tests above, so an entry without a last name is still left out.
    if (run.view(rt::FB0, 60) != "Y" &&
        !differs_from_slot(run, entry, run.claim.claim_slots[kSupervisingSlot])) {
        return false;
    }
    return write_person_nm1(run, entry, "1");
}

void REF_2420D(ProfRun& run, const ProviderEntry& entry) {
    if (run.Is5010()) write_line_refs(run, entry, {20, "1G", {"EI", "SY"}});
    else write_line_refs(run, entry, {5, "1G", {}});
}

// ---- 2420E ordering ---------------------------------------------------------

bool NM1_2420E(ProfRun& run, const ProviderEntry& entry) {
    // Set before any return, so PER_2420E has this entry's name even when no NM1 is written. With
    // both names empty it holds a single blank, which is why that method trims it before testing.
    run.line_providers.ordering_contact_name = entry.first_name + " " + entry.last_name;
    if (run.IsDental()) return false;
    if (entry.last_name.empty() || (!run.Is5010() && entry.first_name.empty())) return false;
    // The comparison is with the rendering provider in force on this line, not with a claim slot
    // as for the supervising provider. NM1_2420A must therefore have run for the line already.
    if (run.view(rt::FB0, 61) != "Y" && !differs_from_rendering(run, entry)) return false;
    return write_person_nm1(run, entry, "1");
}

void N3_2420E(ProfRun& run, const ProviderEntry& entry) { write_address_n3(run, entry.address1, entry.address2); }

void N4_2420E(ProfRun& run, const ProviderEntry& entry) {
    write_address_n4(run, entry.city, entry.state, entry.postal_code, entry.country, false);
}

void REF_2420E(ProfRun& run, const ProviderEntry& entry) {
    if (run.Is5010()) write_line_refs(run, entry, {20, "1G", {"EI", "SY"}});
    else write_line_refs(run, entry, {5, "1G", {}});
}

void PER_2420E(ProfRun& run) {
    // A number made only of zeros is no number.
    auto blank = [](const std::string& phone) { return phone.find_first_not_of('0') == std::string::npos; };
    std::string phone = run.field(rt::GX0, 30);
    // The second number is read only when the first is empty or all zeros: "0000000000" in GX0-30
    // falls back to GU0-23. An empty text contains no character other than zero, so blank covers
    // it too.
    if (blank(phone)) phone = run.field(rt::GU0, 23);
    const std::string& name = run.line_providers.ordering_contact_name;
    if (blank(phone) || emc::trim_both(name).empty()) return;
    auto& seg = run.seg;
    seg.add("PER");
    seg.add("IC");
    seg.addf("%.60s", name.c_str());
    seg.add("TE");
    add_cut_and_trim(run, phone, version_width(run, 80, 256));
    seg.emit_segment(1, 8);
}

// ---- 2420F referring --------------------------------------------------------

bool NM1_2420F(ProfRun& run, const ProviderEntry& entry) {
    const bool is5010 = run.Is5010();
    if (run.IsDental()) return false;
    if (entry.last_name.empty() || (!is5010 && entry.first_name.empty())) return false;
    // The role key picks a matching pair, the force flag and the claim slot. "RF2L" uses FB0-63
    // and the second referring slot, any other key FB0-62 and the first.
    const bool second = entry.role_key == "RF2L";
    if (run.view(rt::FB0, second ? 63 : 62) != "Y") {
        // In 004010 the provider must differ from both the rendering provider and the claim's
        // referring provider; in 005010 only the second comparison is made. The force flag skips
        // both.
        if (!is5010 && !differs_from_rendering(run, entry)) return false;
        const auto& slot = run.claim.claim_slots[second ? kSecondReferringSlot : kReferringSlot];
        if (!differs_from_slot(run, entry, slot)) return false;
    }
    // Unlike the ordering and supervising providers, whose type is fixed at "1", this one takes
    // the first character of the entry's own type.
    return write_person_nm1(run, entry, x12out::strprintf("%.1s", entry.entity_type.c_str()));
}

void PRV_2420F(ProfRun& run, const ProviderEntry& entry) {
    // Writes at most one PRV, from the first taxonomy identifier. The search ends at the first
    // empty identifier, as in write_line_refs.
    for (const SecondaryIdentifier& id : entry.secondary) {
        if (id.identifier.empty()) return;
        if (!in_list(id.qualifier, {"ZZ", "PXC"})) continue;
        auto& seg = run.seg;
        seg.add("PRV");
        seg.add("RF");
        // The qualifier follows the version and not the entry: a taxonomy stored as "ZZ" is
        // written as "PXC" in 005010.
        seg.add(run.Is5010() ? "PXC" : "ZZ");
        add_cut_and_trim(run, id.identifier, version_width(run, 30, 50));
        seg.emit_segment(1, 0);
        return;
    }
}

void REF_2420F(ProfRun& run, const ProviderEntry& entry) {
    // The taxonomy qualifiers are skipped because PRV_2420F handles them; otherwise the same
    // identifier would appear in a REF too.
    if (run.Is5010()) write_line_refs(run, entry, {20, "1G", {"ZZ", "PXC", "EI", "SY", "LU"}});
    else write_line_refs(run, entry, {5, "1G", {"ZZ", "PXC"}});
}

// ---- 2420G / 2420H ambulance locations --------------------------------------

bool NM1_2420G_AMB(ProfRun& run) {
    // The entry test of the pick-up loop. The N3 and N4 writers below do not repeat it, so a
    // caller has to go by this result.
    if (!location_differs(run, kPickUp, run.claim_providers.pickup)) return false;
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("PW");
    seg.add("2");
    return seg.emit_segment(1, 0);
}

void N3_2420G_AMB(ProfRun& run) { write_address_n3(run, run.field(rt::GA0, 27), run.field(rt::GA0, 28)); }

void N4_2420G_AMB(ProfRun& run) {
    write_address_n4(run, run.field(rt::GA0, 29), run.field(rt::GA0, 30), run.field(rt::GA0, 31),
                     run.field(rt::GA0, 32), false);
}

bool NM1_2420H_AMB(ProfRun& run) {
    if (!location_differs(run, kDropOff, run.claim_providers.dropoff)) return false;
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("45");
    seg.add("2");
    // The drop-off is the location with a name, written as NM103; the pick-up segment ends after
    // NM102.
    seg.addf("%.60s", run.field(rt::GA0, 33).c_str());
    return seg.emit_segment(1, 0);
}

void N3_2420H_AMB(ProfRun& run) { write_address_n3(run, run.field(rt::GA0, 34), run.field(rt::GA0, 35)); }

// Passes the fields in the order city, state, postal code, country. They match kDropOff, so that
// what location_differs compared is also what is written.
void N4_2420H_AMB(ProfRun& run) {
    write_address_n4(run, run.field(rt::GA0, 36), run.field(rt::GA0, 37), run.field(rt::GA0, 38),
                     run.field(rt::GA0, 39), false);
}

}  // namespace prof
