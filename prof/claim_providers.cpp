// SPDX-License-Identifier: Apache-2.0
#include "prof/claim_providers.h"

#include <initializer_list>
#include <string_view>

#include "emc/code_lists.h"
#include "emc/conversions.h"
#include "prof/run_context.h"
#include "prof/segment_helpers.h"

namespace prof {

namespace {

namespace rt = emc::rt;

// The name the billing product puts on a purchased-service line provider it
// has no name for; such a provider never becomes the claim's 2310C.
constexpr const char* kPurchasedServicePlaceholder = "PURCHASED SERVICE NAME PLACEHOLDER";

// Qualifiers a 005010 rendering provider REF may carry.
constexpr const char* kRenderingQualifiers5010 = "|0B|1G|G2|LU|";

bool is_primary_qualifier(std::string_view qualifier) { return emc::qualifier_class(qualifier) == 1; }

bool one_of(const std::string& value, std::initializer_list<const char*> list) {
    for (const char* item : list) {
        if (value == item) return true;
    }
    return false;
}

emc::ProviderSlot& claim_slot(ProfRun& run, int index) {
    return run.claim.claim_slots[static_cast<std::size_t>(index)];
}

// Name, first name and primary identifier of an NM1 written from an entry.
void store_name(emc::ProviderSlot& slot, const ProviderEntry& entry) {
    slot.name = emc::cut_to(entry.last_name, 60);
    slot.first_name = emc::cut_to(entry.first_name, 35);
    slot.primary_identifier = emc::cut_to(entry.primary_identifier, 50);
    slot.primary_qualifier = emc::cut_to(entry.primary_qualifier, 3);
}

// NM101 to NM109 of a person from an entry (referring, purchased-service and
// supervising providers), NM102 as given.
void add_person_name(ProfRun& run, const ProviderEntry& entry, const std::string& entity_type) {
    run.seg.add("NM1");
    run.seg.addf("%.3s", entry.entity_identifier.c_str());
    run.seg.add(entity_type);
    add_cut_and_trim(run, entry.last_name, version_width(run, 35, 60));
    add_cut_and_trim(run, entry.first_name, version_width(run, 25, 35));
    run.seg.addf("%.25s", entry.middle_name.c_str());
    run.seg.add("");
    run.seg.addf("%.10s", entry.suffix.c_str());
    run.seg.addf("%.2s", entry.primary_qualifier.c_str());
    run.seg.addf("%.80s", entry.primary_identifier.c_str());
}

// One REF: qualifier and identifier cut-and-trim 30 / 50; when written, the
// pair joins the slot's secondary identifiers.
bool write_ref(ProfRun& run, emc::ProviderSlot& slot, const std::string& qualifier,
               const std::string& identifier) {
    int n = version_width(run, 30, 50);
    std::string value = emc::cut_and_trim(identifier, static_cast<std::size_t>(n));
    run.seg.add("REF");
    run.seg.add(qualifier);
    run.seg.addf("%.*s", n, value.c_str());
    if (!run.seg.emit_segment(1, 0)) return false;
    add_secondary_identifier(slot, value, qualifier);
    return true;
}

// The REF segments of an entry's secondary identifiers, in order, up to the
// first empty identifier or `limit` segments. An empty qualifier takes the
// default; primary qualifiers and the excluded ones are passed over.
void write_entry_refs(ProfRun& run, const ProviderEntry& entry, emc::ProviderSlot& slot, int limit,
                      const char* default_qualifier,
                      const std::initializer_list<const char*>& excluded) {
    int written = 0;
    for (const SecondaryIdentifier& id : entry.secondary) {
        if (id.identifier.empty() || written >= limit) break;
        std::string qualifier = id.qualifier.empty() ? std::string(default_qualifier) : id.qualifier;
        if (is_primary_qualifier(qualifier) || one_of(qualifier, excluded)) continue;
        if (write_ref(run, slot, qualifier, id.identifier)) ++written;
    }
}

// The first GA0 of the claim whose field is not blank; 0 when none. No
// cursor moves.
int first_ga0_with(ProfRun& run, int field) {
    for (int record = run.emc.first(rt::GA0); record != 0; record = run.emc.next_of(record)) {
        if (!emc::trim_both(run.emc.field_at(record, field)).empty()) return record;
    }
    return 0;
}

// The FA0 that FindFirstDiscreteRendering chose, made current; false when
// there is none.
bool select_rendering_line(ProfRun& run) {
    const auto& billing = run.billing;
    if (!billing.discrete_rendering_found || billing.discrete_rendering_line == 0) return false;
    return run.emc.select_EMC_record(rt::FA0, billing.discrete_rendering_line) != 0;
}

}  // namespace

// ---- 2310A referring providers ---------------------------------------------

bool NM1_2310A(ProfRun& run, const ProviderEntry& entry) {
    if (entry.last_name.empty()) return false;
    add_person_name(run, entry, run.Is5010() ? std::string("1") : emc::cut_to(entry.entity_type, 1));
    store_name(claim_slot(run, entry.role_key == "REFC" ? kReferringSlot : kSecondReferringSlot), entry);
    run.seg.emit_segment(1, 0);
    return true;
}

void PRV_2310A(ProfRun& run, const ProviderEntry& entry) {
    if (run.Is5010() && !run.IsDental()) return;
    for (const SecondaryIdentifier& id : entry.secondary) {
        if (id.identifier.empty()) break;
        if (id.qualifier != "ZZ" && id.qualifier != "PXC") continue;
        run.seg.add("PRV");
        run.seg.add("RF");
        run.seg.add(run.Is5010() ? "PXC" : "ZZ");
        add_cut_and_trim(run, id.identifier, version_width(run, 30, 50));
        run.seg.emit_segment(1, 0);
        return;
    }
}

void REF_2310A(ProfRun& run, const ProviderEntry& entry) {
    auto& slot = claim_slot(run, entry.role_key == "REFC" ? kReferringSlot : kSecondReferringSlot);
    // The taxonomy (ZZ, PXC) is the PRV; 005010 carries no tax identifiers
    // or location numbers here, and 004010 dental files no UPIN.
    if (run.Is5010()) {
        write_entry_refs(run, entry, slot, 3, "1G", {"ZZ", "PXC", "EI", "SY", "LU"});
    } else if (run.IsDental()) {
        write_entry_refs(run, entry, slot, 5, "1G", {"ZZ", "PXC", "1G"});
    } else {
        write_entry_refs(run, entry, slot, 5, "1G", {"ZZ", "PXC"});
    }
}

// ---- 2310B rendering provider ----------------------------------------------

bool NM1_2310B(ProfRun& run) {
    FindFirstDiscreteRendering(run);
    if (!run.billing.discrete_rendering_found) return false;
    if (starts_with(run.view(rt::BA0, 54), "Y")) return false;
    if (!select_rendering_line(run)) return false;

    std::string organisation = run.field(rt::FB1, 35), last = run.field(rt::FB1, 36),
                first = run.field(rt::FB1, 37);
    bool person = !last.empty() && !first.empty();
    std::string name;
    run.seg.add("NM1");
    run.seg.add("82");
    if (person) {
        name = last;
    } else {
        name = organisation.empty() ? last : organisation;
        first.clear();
    }
    add_entity_name(run, person, name, first, run.field(rt::FB1, 38), run.field(rt::FB1, 39));
    // NPI; in 004010 failing that the tax identifier (social security number
    // when FA0-70 says so, else employer identification number).
    std::string qualifier, identifier;
    choose_primary_identifier(run, run.field(rt::FA0, 82), run.field(rt::FA0, 70), run.field(rt::FA0, 69), qualifier,
                              identifier);
    run.seg.addf("%.2s", qualifier.c_str());
    run.seg.addf("%.80s", identifier.c_str());

    auto& slot = claim_slot(run, kRenderingSlot);
    slot.name = emc::cut_to(name, 60);
    slot.first_name = emc::cut_to(first, 35);
    slot.primary_identifier = emc::cut_to(identifier, 50);
    slot.primary_qualifier = qualifier;
    run.seg.emit_segment(1, 0);
    return true;
}

void PRV_2310B(ProfRun& run) {
    if (!select_rendering_line(run)) return;
    std::string taxonomy = run.field(rt::FA0, 68);
    if (taxonomy.empty()) return;
    run.seg.add("PRV");
    run.seg.add("PE");
    run.seg.add(run.Is5010() ? "PXC" : "ZZ");
    add_cut_and_trim(run, taxonomy, version_width(run, 30, 50));
    run.seg.emit_segment(1, 0);
}

void REF_2310B(ProfRun& run) {
    if (!select_rendering_line(run)) return;
    auto& slot = claim_slot(run, kRenderingSlot);
    const int limit = version_width(run, 5, 4);
    int written = 0;

    // An identifier with its qualifier (or the default when that is empty):
    // never a primary qualifier, and in 005010 only the qualifiers the
    // rendering provider may carry (legacy numbers go out as "G2").
    auto candidate = [&](const std::string& identifier, std::string qualifier, const char* fallback) {
        if (written >= limit || identifier.empty()) return;
        if (qualifier.empty()) qualifier = fallback;
        // A REF without its qualifier is no REF.
        if (qualifier.empty() || is_primary_qualifier(qualifier)) return;
        if (run.Is5010() && !emc::qualifier_in_list(qualifier, kRenderingQualifiers5010)) return;
        if (write_ref(run, slot, qualifier, identifier)) ++written;
    };

    candidate(run.field(rt::FA0, 23), run.field(rt::FA0, 72), "G2");
    candidate(run.field(rt::FA0, 85), run.field(rt::FA0, 86), "");
    if (!run.Is5010() && written < limit) {
        std::string tax_id = run.field(rt::FA0, 69);
        if (!tax_id.empty() && tax_id != slot.primary_identifier) {
            std::string qualifier = starts_with(run.view(rt::FA0, 70), "S") ? "SY" : "EI";
            if (write_ref(run, slot, qualifier, tax_id)) ++written;
        }
    }
    // The UPIN; 004010 dental files carry no "1G" here.
    std::string upin_qualifier = run.field(rt::FB1, 26);
    if (upin_qualifier.empty()) upin_qualifier = "1G";
    if (run.Is5010() || !run.IsDental() || upin_qualifier != "1G") {
        candidate(run.field(rt::FB1, 17), upin_qualifier, "1G");
    }
    candidate(run.field(rt::FA0, 74), run.field(rt::FA0, 75), "");
    candidate(run.field(rt::FA0, 76), run.field(rt::FA0, 77), "");
}

// ---- 2310C purchased-service provider (004010) -----------------------------

bool NM1_2310C(ProfRun& run, ProviderEntry& entry) {
    if (run.IsDental()) return false;
    // The claim's first purchased-service line provider with a real name;
    // the lookup leaves that provider's line current.
    for (int n = 1;; ++n) {
        ProviderEntry found;
        if (find_provider_in_claim(run, "PSSL", n, found) == 0) return false;
        if (found.last_name == kPurchasedServicePlaceholder) continue;
        entry = found;
        break;
    }
    add_person_name(run, entry, emc::cut_to(entry.entity_type, 1));
    store_name(claim_slot(run, kPurchasedServiceSlot), entry);
    run.seg.emit_segment(1, 0);
    return true;
}

void REF_2310C(ProfRun& run, const ProviderEntry& entry) {
    if (run.Is5010()) return;
    write_entry_refs(run, entry, claim_slot(run, kPurchasedServiceSlot), 5, "1G", {});
}

// ---- Service facility (2310D in 004010, 2310C in 005010) -------------------

bool NM1_2310D_C(ProfRun& run, const ProviderEntry& entry) {
    if (entry.last_name.empty()) return false;
    if (run.Is5010()) {
        // The billing provider again, at its name and identifier or at its
        // address, is left out unless forced.
        if (run.view(rt::CA0, 72) != "Y") {
            const auto& billing = run.billing.billing_slot;
            const auto& address = run.billing.billing_address;
            bool same_provider = entry.last_name == billing.name &&
                                 entry.primary_qualifier == billing.primary_qualifier &&
                                 entry.primary_identifier == billing.primary_identifier;
            bool same_address = entry.address1 == address.line1 && entry.address2 == address.line2 &&
                                entry.city == address.city && entry.state == address.state;
            if (same_provider || same_address) return false;
        }
        // An ambulance claim names its locations in 2310E and 2310F.
        if (run.diagnoses.ambulance_record != 0 && run.view(rt::CA0, 73) != "Y") return false;
    }

    std::string entity;
    if (run.Is5010()) {
        entity = "77";
    } else if (run.IsDental()) {
        entity = "FA";
    } else if (!entry.entity_identifier.empty()) {
        entity = entry.entity_identifier;
    } else {
        // By the claim's place of service: independent laboratory, service
        // location, or facility.
        const std::string& place = run.claim.claim_place_of_service;
        if (place == "81") entity = "LI";
        else if (one_of(place, {"11", "12", "41", "42", "99"})) entity = "77";
        else entity = "FA";
    }
    run.seg.add("NM1");
    run.seg.addf("%.3s", entity.c_str());
    run.seg.add("2");
    add_cut_and_trim(run, entry.last_name, version_width(run, 35, 60));
    for (int i = 0; i < 4; ++i) run.seg.add("");
    run.seg.addf("%.2s", entry.primary_qualifier.c_str());
    run.seg.addf("%.80s", entry.primary_identifier.c_str());
    store_name(claim_slot(run, kServiceFacilitySlot), entry);
    run.seg.emit_segment(1, 0);
    return true;
}

void N3_2310D_C(ProfRun& run, const ProviderEntry& entry) {
    if (!run.Is5010() && run.IsDental()) return;
    write_N3(run, entry.address1, entry.address2, &run.claim.claim_provider_address);
}

void N4_2310D_C(ProfRun& run, const ProviderEntry& entry) {
    if (!run.Is5010() && run.IsDental()) return;
    write_facility_N4(run, entry.city, entry.state, entry.postal_code, entry.country,
                      &run.claim.claim_provider_address);
}

void REF_2310D_C(ProfRun& run, const ProviderEntry& entry) {
    auto& slot = claim_slot(run, kServiceFacilitySlot);
    if (run.Is5010()) {
        write_entry_refs(run, entry, slot, 3, "G2", {"EI", "SY", "1G"});
    } else {
        write_entry_refs(run, entry, slot, 5, "1G", {"EI", "SY"});
    }
}

void PER_2310D_C(ProfRun& run, const ProviderEntry&) {
    if (!run.Is5010() || run.IsDental()) return;
    std::string name = run.field(rt::EA1, 55), phone = run.field(rt::EA1, 53),
                extension = run.field(rt::EA1, 54);
    bool has_phone = !phone.empty() && !zeros_only(phone);
    if (name.empty() && !has_phone) return;
    // The submitter's or the billing provider's contact again: only when forced.
    if (run.view(rt::CA0, 74) != "Y" && !name.empty() &&
        (name == run.field(rt::AA0, 13) || name == run.billing.contact_name)) {
        return;
    }
    run.seg.add("PER");
    run.seg.add("IC");
    run.seg.addf("%.60s", name.c_str());
    if (has_phone) {
        run.seg.add("TE");
        add_cut_and_trim(run, phone, version_width(run, 80, 256));
        if (!extension.empty()) {
            run.seg.add("EX");
            add_cut_and_trim(run, extension, version_width(run, 80, 256));
        }
    }
    run.seg.emit_segment(1, 8);
}

// ---- Supervising provider (2310E in 004010, 2310D in 005010) ---------------

bool NM1_2310E(ProfRun& run, const ProviderEntry& entry) {
    if (!run.Is5010() && run.IsDental()) return false;
    if (entry.last_name.empty() || entry.first_name.empty()) return false;
    add_person_name(run, entry, "1");
    store_name(claim_slot(run, kSupervisingSlot), entry);
    run.seg.emit_segment(1, 0);
    return true;
}

void REF_2310E(ProfRun& run, const ProviderEntry& entry) {
    auto& slot = claim_slot(run, kSupervisingSlot);
    if (run.Is5010()) {
        write_entry_refs(run, entry, slot, 5, "1G", {"EI", "SY"});
    } else {
        write_entry_refs(run, entry, slot, 5, "1G", {});
    }
}

// ---- 005010 ambulance pick-up (2310E) and drop-off (2310F) locations --------

bool NM1_2310E_AMB(ProfRun& run) {
    auto& pickup = run.claim_providers.pickup;
    if (run.IsDental()) return false;
    pickup.clear();
    pickup.record = first_ga0_with(run, 27);
    if (pickup.record == 0 || run.view(rt::CA0, 61) == "Y") return false;
    run.seg.add("NM1");
    run.seg.add("PW");
    run.seg.add("2");
    run.seg.emit_segment(1, 0);
    return true;
}

void N3_2310E_AMB(ProfRun& run) {
    auto& pickup = run.claim_providers.pickup;
    if (run.IsDental() || pickup.record == 0) return;
    write_N3(run, run.emc.field_at(pickup.record, 27), run.emc.field_at(pickup.record, 28), &pickup.address);
}

void N4_2310E_AMB(ProfRun& run) {
    auto& pickup = run.claim_providers.pickup;
    if (run.IsDental() || pickup.record == 0) return;
    const int r = pickup.record;
    write_N4(run, run.emc.field_at(r, 29), run.emc.field_at(r, 30), run.emc.field_at(r, 31),
             run.emc.field_at(r, 32), &pickup.address);
}

bool NM1_2310F_AMB(ProfRun& run) {
    auto& dropoff = run.claim_providers.dropoff;
    if (run.IsDental()) return false;
    dropoff.clear();
    dropoff.record = first_ga0_with(run, 34);
    if (dropoff.record == 0 || run.view(rt::CA0, 62) == "Y") return false;
    dropoff.name = emc::cut_to(run.emc.field_at(dropoff.record, 33), 60);
    run.seg.add("NM1");
    run.seg.add("45");
    run.seg.add("2");
    run.seg.addf("%.60s", dropoff.name.c_str());
    run.seg.emit_segment(1, 0);
    return true;
}

void N3_2310F_AMB(ProfRun& run) {
    auto& dropoff = run.claim_providers.dropoff;
    if (run.IsDental() || dropoff.record == 0) return;
    write_N3(run, run.emc.field_at(dropoff.record, 34), run.emc.field_at(dropoff.record, 35), &dropoff.address);
}

void N4_2310F_AMB(ProfRun& run) {
    auto& dropoff = run.claim_providers.dropoff;
    if (run.IsDental() || dropoff.record == 0) return;
    const int r = dropoff.record;
    write_N4(run, run.emc.field_at(r, 36), run.emc.field_at(r, 37), run.emc.field_at(r, 38),
             run.emc.field_at(r, 39), &dropoff.address);
}

void forget_purchased_service_provider(ProfRun& run) {
    run.line_providers.purchased_service_entity_type.clear();
}

}  // namespace prof
