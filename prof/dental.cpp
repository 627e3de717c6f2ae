// SPDX-License-Identifier: Apache-2.0
#include "prof/dental.h"

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "emc/code_lists.h"
#include "emc/conversions.h"
#include "prof/billing_provider.h"
#include "prof/claim_information.h"
#include "prof/run_context.h"
#include "prof/service_line.h"

namespace prof {

namespace {

namespace rt = emc::rt;
using emc::cut_and_trim;
using emc::implied_decimal;
using emc::skip_zeros;

bool starts_with(std::string_view text, char c) { return !text.empty() && text[0] == c; }

bool one_of(std::string_view value, std::initializer_list<std::string_view> list) {
    for (std::string_view item : list) {
        if (value == item) return true;
    }
    return false;
}

char component(const ProfRun& run) { return run.seg.delimiters().component; }

emc::ProviderSlot& assistant_surgeon_slot(ProfRun& run) {
    return run.claim.claim_slots[static_cast<std::size_t>(kAssistantSurgeonSlot)];
}

// Name widths of NM103 and NM104, and the identifier width of REF02 and PRV03.
std::size_t name_width(const ProfRun& run) { return run.Is5010() ? 60 : 35; }
std::size_t first_name_width(const ProfRun& run) { return run.Is5010() ? 35 : 25; }
std::size_t identifier_width(const ProfRun& run) { return run.Is5010() ? 50 : 30; }

// The secondary identifiers of an entry, in order, up to the first empty one.
template <class Visit>
void for_each_secondary(const ProviderEntry& entry, Visit visit) {
    for (const SecondaryIdentifier& id : entry.secondary) {
        if (id.identifier.empty()) return;
        if (!visit(id)) return;
    }
}

// The assistant surgeon NM1 of both loops; NM102 is the entry's entity type
// or, for the claim loop in 005010, the person qualifier "1".
void add_assistant_surgeon_name(ProfRun& run, const ProviderEntry& entry, const std::string& entity_type) {
    auto& seg = run.seg;
    seg.add("NM1");
    seg.addf("%.3s", entry.entity_identifier.c_str());                         // NM101
    seg.addf("%.1s", entity_type.c_str());                                      // NM102
    seg.add(cut_and_trim(entry.last_name, name_width(run)));                    // NM103
    seg.add(cut_and_trim(entry.first_name, first_name_width(run)));             // NM104
    seg.addf("%.25s", entry.middle_name.c_str());                               // NM105
    seg.add("");                                                                // NM106
    seg.addf("%.10s", entry.suffix.c_str());                                    // NM107
    seg.addf("%.2s", entry.primary_qualifier.c_str());                          // NM108
    seg.addf("%.80s", entry.primary_identifier.c_str());                        // NM109
}

// PRV "AS" with the entry's taxonomy code: its first secondary identifier
// qualified "ZZ" or "PXC".
void write_assistant_surgeon_specialty(ProfRun& run, const ProviderEntry& entry) {
    std::string taxonomy;
    for_each_secondary(entry, [&](const SecondaryIdentifier& id) {
        if (id.qualifier != "ZZ" && id.qualifier != "PXC") return true;
        taxonomy = id.identifier;
        return false;
    });
    if (taxonomy.empty()) return;
    auto& seg = run.seg;
    seg.add("PRV");
    seg.add("AS");
    seg.add(run.Is5010() ? "PXC" : "ZZ");
    seg.add(cut_and_trim(taxonomy, identifier_width(run)));
    seg.emit_segment(1, 0);
}

// The qualifier under which a secondary identifier is written as a REF of an
// assistant surgeon loop ("1G" for none), or empty when it is not written:
// primary identifier qualifiers, the taxonomy (PRV), in 004010 "1G" and in
// 005010 the tax identifiers.
std::string reference_qualifier(const ProfRun& run, const SecondaryIdentifier& id) {
    std::string qualifier = id.qualifier.empty() ? std::string("1G") : id.qualifier;
    if (one_of(qualifier, {"24", "34", "XX", "ZZ", "PXC"})) return {};
    if (!run.Is5010() && qualifier == "1G") return {};
    if (run.Is5010() && one_of(qualifier, {"EI", "SY"})) return {};
    return qualifier;
}

// Whether a line's assistant surgeon says nothing the claim's did not: same
// name and first name, and none of its identifiers new to the slot (the
// taxonomy codes, and in 005010 the tax identifiers, are not compared).
bool repeats_slot(const ProfRun& run, const ProviderEntry& entry, const emc::ProviderSlot& slot) {
    if (entry.last_name != slot.name || entry.first_name != slot.first_name) return false;
    if (emc::identifier_is_new(slot, entry.primary_qualifier, entry.primary_identifier)) return false;
    bool repeats = true;
    for_each_secondary(entry, [&](const SecondaryIdentifier& id) {
        if (one_of(id.qualifier, {"ZZ", "PXC"})) return true;
        if (run.Is5010() && one_of(id.qualifier, {"EI", "SY"})) return true;
        if (emc::identifier_is_new(slot, id.qualifier, id.identifier)) repeats = false;
        return repeats;
    });
    return repeats;
}

// Oral cavity designation as SV304 carries it.
std::string oral_cavity_code(const std::string& designation) {
    if (designation == "FM") return "00";
    if (designation == "UR") return "10";
    if (designation == "UL") return "20";
    if (designation == "LL") return "30";
    if (designation == "LR") return "40";
    return designation;
}

// The first FD0 of the claim (file order) whose field is filled; 0 when none.
int first_fd0_with(const ProfRun& run, int field) {
    for (int r = run.emc.first(rt::FD0); r != 0; r = run.emc.next_of(r)) {
        if (!run.emc.field_at(r, field).empty()) return r;
    }
    return 0;
}

// The first FD0 of a service line (FA0 record number); 0 when none.
int first_fd0_of_line(const ProfRun& run, int line) {
    for (int r = run.emc.first(rt::FD0); r != 0; r = run.emc.next_of(r)) {
        if (run.emc.EMC_parent(r) == line) return r;
    }
    return 0;
}

}  // namespace

// ---- Loop 2300 --------------------------------------------------------------

void DN1_2300(ProfRun& run) {
    const int total_record = first_fd0_with(run, 18);
    const int indicator_record = first_fd0_with(run, 17);
    const int remaining_record = first_fd0_with(run, 23);
    if (total_record == 0 && indicator_record == 0 && remaining_record == 0) return;

    // Remaining months and the indicator come from the line that carries the
    // total months, else the indicator, else the remaining months.
    const int source = total_record != 0 ? total_record : indicator_record != 0 ? indicator_record : remaining_record;
    const int line_fd0 = first_fd0_of_line(run, run.emc.EMC_parent(source));

    std::string total = total_record != 0 ? skip_zeros(run.emc.field_at(total_record, 18)) : std::string();
    std::string remaining = line_fd0 != 0 ? skip_zeros(run.emc.field_at(line_fd0, 23)) : std::string();
    const bool orthodontic = line_fd0 != 0 && starts_with(run.emc.field_at(line_fd0, 17), 'Y');

    auto& seg = run.seg;
    seg.add("DN1");
    seg.add(total);      // DN101
    seg.add(remaining);  // DN102
    if (!run.Is5010()) {
        seg.add(orthodontic ? "Y" : "");  // DN103
    } else if (total.empty() && remaining.empty()) {
        seg.add("");                      // DN103
        seg.add(orthodontic ? "Y" : "");  // DN104
    }
    seg.emit_segment(1, 4);
}

void DN2_2300(ProfRun& run) {
    const bool is5010 = run.Is5010();
    for (int r = run.emc.first(rt::EA6); r != 0; r = run.emc.next_of(r)) {
        if (run.emc.field_at(r, 4) != "DN2") continue;
        std::string tooth = skip_zeros(run.emc.field_at(r, 10));
        std::string status = run.emc.field_at(r, 11);
        if (is5010 && status == "I") continue;
        // A record without tooth and status carries no tooth information;
        // the "JP" qualifier alone would make an empty DN2.
        if (tooth.empty() && status.empty()) continue;
        auto& seg = run.seg;
        seg.add("DN2");
        seg.add(tooth);   // DN201
        seg.add(status);  // DN202
        if (run.version.Is5010Base) {
            seg.add("");    // DN203
            seg.add("");    // DN204
            seg.add("");    // DN205
            seg.add("JP");  // DN206
        }
        seg.emit_segment(1, 4);
    }
}

// ---- Loop 2310D: assistant surgeon ------------------------------------------

bool NM1_2310D_AS(ProfRun& run, const ProviderEntry& entry) {
    if (entry.last_name.empty()) return false;
    add_assistant_surgeon_name(run, entry, run.Is5010() ? std::string("1") : entry.entity_type);

    emc::ProviderSlot& slot = assistant_surgeon_slot(run);
    slot.name = entry.last_name;
    slot.first_name = entry.first_name;
    slot.primary_identifier = entry.primary_identifier;
    slot.primary_qualifier = entry.primary_qualifier;
    run.seg.emit_segment(1, 0);
    return true;
}

void PRV_2310D_AS(ProfRun& run, const ProviderEntry& entry) { write_assistant_surgeon_specialty(run, entry); }

void REF_2310D_AS(ProfRun& run, const ProviderEntry& entry) {
    const int limit = run.Is5010() ? 4 : 1;
    int written = 0;
    emc::ProviderSlot& slot = assistant_surgeon_slot(run);
    for_each_secondary(entry, [&](const SecondaryIdentifier& id) {
        std::string qualifier = reference_qualifier(run, id);
        if (qualifier.empty()) return true;
        auto& seg = run.seg;
        seg.add("REF");
        seg.add(qualifier);
        seg.add(cut_and_trim(id.identifier, identifier_width(run)));
        if (seg.emit_segment(1, 0)) ++written;
        add_secondary_identifier(slot, id.identifier, qualifier);
        return written < limit;
    });
}

// ---- Loop 2400: dental service and teeth ------------------------------------

void SV3_2400(ProfRun& run) {
    const bool is5010 = run.Is5010();
    const char c = component(run);
    auto& seg = run.seg;

    std::string procedure = run.field(rt::FA0, 78);
    if (procedure.empty()) procedure = run.field(rt::FA0, 9);
    std::string composite;
    if (!procedure.empty()) {
        composite = procedure_composite(run, "AD", procedure);
    }

    std::string cavities;
    int taken = 0;
    for (int f : {62, 65, 66, 67, 68}) {
        std::string designation = run.field(rt::FD0, f);
        if (designation.empty()) continue;
        if (taken++ > 0) cavities += c;
        cavities += oral_cavity_code(designation);
    }

    std::string units = implied_decimal(run.view(rt::FA0, 84), 2);
    if (is5010 && units == "0") units.clear();

    seg.add("SV3");
    seg.add(composite);                                   // SV301
    seg.add(implied_decimal(run.view(rt::FA0, 87), 2));  // SV302
    std::string place = run.field(rt::FA0, 7);
    seg.add(place != run.claim.claim_place_of_service ? place : std::string());  // SV303
    seg.add(cavities);                                                          // SV304
    seg.add(run.view(rt::FD0, 13));                                            // SV305
    seg.add(units);                                                             // SV306
    if (is5010) {
        for (int i = 0; i < 4; ++i) seg.add("");  // SV307 to SV310
        seg.add(diagnosis_pointers(run));  // SV311
    }
    seg.emit_segment(1, 0);
}

void TOO_2400(ProfRun& run, int tooth_field, int surfaces_field) {
    const char c = component(run);
    std::string tooth = skip_zeros(run.view(rt::FD0, tooth_field));
    std::string surfaces = run.field(rt::FD0, surfaces_field);
    std::string surface_list;
    for (std::size_t i = 0; i < surfaces.size() && i < 5; ++i) {
        if (static_cast<unsigned char>(surfaces[i]) <= ' ') break;
        if (i > 0) surface_list += c;
        surface_list += surfaces[i];
    }
    auto& seg = run.seg;
    seg.add("TOO");
    seg.add(tooth.empty() ? "" : "JP");  // TOO01
    seg.add(tooth);                      // TOO02
    seg.add(surface_list);               // TOO03
    seg.emit_segment(1, 6);
}

// ---- Loop 2420B: the line's assistant surgeon -------------------------------

bool NM1_2420B_AS(ProfRun& run, const ProviderEntry& entry) {
    if (entry.last_name.empty()) return false;
    if (!run.Is5010() && entry.first_name.empty()) return false;
    if (run.view(rt::FB0, 64) != "Y" && repeats_slot(run, entry, assistant_surgeon_slot(run))) return false;
    add_assistant_surgeon_name(run, entry, entry.entity_type);
    run.seg.emit_segment(1, 0);
    return true;
}

void PRV_2420B_AS(ProfRun& run, const ProviderEntry& entry) { write_assistant_surgeon_specialty(run, entry); }

void REF_2420B_AS(ProfRun& run, const ProviderEntry& entry) {
    const bool is5010 = run.Is5010();
    const int limit = is5010 ? 20 : 1;
    int written = 0;
    for_each_secondary(entry, [&](const SecondaryIdentifier& id) {
        std::string qualifier = reference_qualifier(run, id);
        if (qualifier.empty()) return true;
        auto& seg = run.seg;
        seg.add("REF");
        seg.add(qualifier);
        seg.add(cut_and_trim(id.identifier, identifier_width(run)));
        if (is5010 && !id.payer_identifier.empty()) {
            seg.add("");
            seg.add(std::string("2U") + component(run) +
                    x12out::strprintf("%.30s", id.payer_identifier.c_str()));
        }
        if (seg.emit_segment(1, 0)) ++written;
        return written < limit;
    });
}

}  // namespace prof
