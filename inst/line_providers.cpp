// SPDX-License-Identifier: Apache-2.0
#include "inst/line_providers.h"

#include <string_view>

#include "emc/code_lists.h"
#include "inst/claim_information.h"
#include "inst/run_context.h"
#include "inst/service_line.h"

namespace inst {

namespace {

// Builds each line provider from the line's name and identifier records, compares it with
// providers already remembered for the claim, and writes an NM1 with secondary REFs when it adds
// something. write_line_providers takes the roles in table order and NM1_2420 does the work for
// one of them. The identifier list and the provider in run.line are scratch state shared by the
// roles and refilled for each. Within a role the primary identifier is chosen first, then the
// first secondary one is noted for the comparison, and only then are the secondaries drawn for
// writing.
constexpr int kMaxSecondaryRefs = 20;

// The first identifier not yet taken that a secondary REF would write.
std::string_view first_secondary(const emc::ProviderIdList& list) {
    // list.used is the number of filled entries, while entry.used marks a single entry as taken.
    for (int i = 0; i < list.used; ++i) {
        const emc::ProviderIdEntry& entry = list[static_cast<std::size_t>(i)];
        if (!entry.used && entry.qualifier != "XX" && !entry.identifier.empty()) return entry.identifier;
    }
    return {};
}

}  // namespace

// The last column advances by four because each role owns four consecutive name fields: 4 to 7, 8
// to 11, 12 to 15 and 16 to 19.
const LineProviderRole kLineProviderRoles[4] = {
    {"OPRL", "72", 15, 4},
    {"OOPL", "ZZ", 16, 8},
    {"RNDL", "82", 17, 12},
    {"REFL", "DN", 18, 16},
};

// Equal non-empty primary identifiers settle the match even if the names differ. If only one side
// has an identifier there is no match, even with equal names. Two providers with every compared
// field empty do match.
bool same_as_claim_provider(const LineProvider& line, const RememberedProvider& claim) {
    const emc::ProviderRecord& c = claim.record;
    if (!line.identifier.empty() && line.identifier == c.identifier) return true;
    return line.identifier == c.identifier && line.last_name == c.name && line.first_name == c.first_name &&
           line.secondary_identifier == claim.secondary_identifier;
}

ClaimComparison claim_providers_for(const ClaimProvidersState& claim, const LineProviderRole& role) {
    // The key is a C string; going through string_view makes the comparisons below test the text
    // and not the pointer.
    const std::string_view key = role.key;
    if (key == "OPRL") return {&claim.operating, nullptr};
    if (key == "OOPL") return {&claim.other_operating, nullptr};
    if (key == "RNDL") return {&claim.attending, &claim.rendering};
    return {&claim.attending, &claim.referring};
}

bool NM1_2420(InstRun& run, int record_kind, const LineProviderRole& role) {
    emc::ProviderIdList& ids = run.line.provider_ids;
    // Replaces the previous role's identifiers, including any marks left on them.
    emc::build_provider_ids(run.emc, line_child_type(record_kind, 4), run.line.service_record, role.key,
                            run.Is5010(), ids);
    const int names = first_line_child(run, record_kind, 3);
    const std::string_view middle = run.emc.field_view_at(names, role.name_field + 2);
    const std::string_view suffix = run.emc.field_view_at(names, role.name_field + 3);

    LineProvider& provider = run.line.provider;
    provider.last_name.assign(run.emc.field_view_at(names, role.name_field));
    provider.first_name.assign(run.emc.field_view_at(names, role.name_field + 1));
    // The provider object is reused from role to role, so without clearing, a role with no primary
    // identifier would keep the one before it.
    provider.qualifier.clear();
    provider.identifier.clear();
    const int primary = emc::choose_primary_id(ids, true, run.Is5010());
    if (primary >= 0) {
        provider.qualifier = ids[primary].qualifier;
        provider.identifier = ids[primary].identifier;
    }
    // Has to come before the REF loop, which draws from the same list.
    provider.secondary_identifier.assign(first_secondary(ids));

    if (run.view(emc::it(25), role.force_field) != "Y") {
        const ClaimComparison claim = claim_providers_for(run.claim_providers, role);
        // Operating roles have one claim provider to compare with and a null second slot; the
        // other two roles have two, and matching either one drops the loop.
        for (const RememberedProvider* slot : {claim.first, claim.second}) {
            if (slot != nullptr && same_as_claim_provider(provider, *slot)) return false;
        }
    }

    if (!NM1_PROVIDER(run, role.entity_code, "1", provider.last_name, provider.first_name, middle, suffix,
                      provider.qualifier, provider.identifier)) {
        return false;
    }
    // The 005010 referring provider (2420D) has no location number.
    const bool no_location = run.Is5010() && std::string_view(role.entity_code) == "DN";
    // Only written REFs count towards the limit; a skipped "LU" does not. The loop keeps no index,
    // so it relies on next_secondary_id to move on through the list.
    for (int n = 0; n < kMaxSecondaryRefs;) {
        const int i = emc::next_secondary_id(ids);
        if (i < 0) break;
        if (no_location && ids[i].qualifier == "LU") continue;
        REF_2300_ID(run, ids[i].qualifier, ids[i].identifier, ids[i].other_payer_id);
        ++n;
    }
    return true;
}

void write_line_providers(InstRun& run, int record_kind) {
    // Without a name record and without identifier records every role's NM1
    // would hold nothing but its entity codes, too short to be written.
    if (first_line_child(run, record_kind, 3) == 0 && first_line_child(run, record_kind, 4) == 0) return;
    // The result is ignored because the roles are independent: one left out does not stop the
    // next.
    for (const LineProviderRole& role : kLineProviderRoles) NM1_2420(run, record_kind, role);
}

}  // namespace inst
