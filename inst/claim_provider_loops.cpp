// SPDX-License-Identifier: Apache-2.0
#include "inst/claim_provider_loops.h"

#include <string_view>

#include "inst/billing_provider.h"
#include "inst/claim_providers.h"
#include "inst/run_context.h"

namespace inst {

namespace {

using emc::it;

// One claim provider role: its 81 key, its names in the 80 record and its
// NM1 entity code.
struct ClaimRole {
    const char* key;
    int first_name_field;  // 80 field of the last or organisation name
    const char* entity_code;
};

constexpr ClaimRole kAttending{"ATTC", 14, "71"};
constexpr ClaimRole kOperating{"OPRC", 18, "72"};
constexpr ClaimRole kOther{"OTHC", 22, "73"};            // 004010
constexpr ClaimRole kOtherOperating{"OOPC", 26, "ZZ"};  // 005010
constexpr ClaimRole kRendering{"RNDC", 30, "82"};       // 005010
constexpr ClaimRole kReferring{"REFC", 34, "DN"};       // 005010

// Reads a claim provider into the run's provider being written.
ClaimProvider& read_claim_provider(InstRun& run, const ClaimRole& role) {
    ClaimProvider& provider = run.claim_providers.reading;
    read_provider_names(run, it(80), role.first_name_field, provider.names);
    emc::build_provider_ids(run.emc, role.key, run.Is5010(), provider.ids);
    provider_record(run, provider.names, provider.ids, true, provider.record);
    return provider;
}

// NM1 "1" for a person; the 004010 attending and other providers without a
// first name are organisations.
std::string entity_type(InstRun& run, const ClaimRole& role, const ProviderNames& names) {
    const std::string_view key = role.key;
    bool may_be_organisation = !run.Is5010() && (key == kAttending.key || key == kOther.key);
    return may_be_organisation && names.first.empty() ? "2" : "1";
}

// The attending provider's taxonomy: "PXC", else "ZZA" (marked used), as
// PRV "AT"; failing both, in 005010, a "ZZS" identifier as PRV "SU".
void write_attending_PRV(InstRun& run, emc::ProviderIdList& ids) {
    int i = emc::find_provider_id(ids, "PXC", 0, true);
    if (i < 0) i = emc::find_provider_id(ids, "ZZA", 0, true);
    if (i >= 0) {
        PRV_PROVIDER(run, "AT", run.Is5010() ? "PXC" : "ZZ", ids[static_cast<std::size_t>(i)].identifier);
        return;
    }
    if (!run.Is5010()) return;
    i = emc::find_provider_id(ids, "ZZS", 0, false);
    if (i >= 0) PRV_PROVIDER(run, "SU", "ZZ", ids[static_cast<std::size_t>(i)].identifier);
}

// Writes one claim provider loop: NM1 and, when it was written, the
// attending PRV and the secondary REFs (at most `ref_limit`). A written
// provider is kept in `slot` when one is given.
void write_claim_provider(InstRun& run, const ClaimRole& role, ClaimProvider& provider, int ref_limit,
                          RememberedProvider* slot, bool location = true) {
    if (!write_provider_NM1(run, role.entity_code, entity_type(run, role, provider.names), provider.names,
                            provider.record)) {
        return;
    }
    if (std::string_view(role.key) == kAttending.key) write_attending_PRV(run, provider.ids);
    std::string first_secondary = write_secondary_refs(run, provider.ids, ref_limit, location);
    if (slot) {
        slot->record = provider.record;
        slot->secondary_identifier = first_secondary;
    }
}

// A 005010 rendering or referring provider is left out when it repeats the
// attending provider, unless its force flag (a 25 field) is "Y".
void write_unless_attending(InstRun& run, const ClaimRole& role, int force_field, RememberedProvider& slot) {
    ClaimProvider& provider = read_claim_provider(run, role);
    if (run.view(it(25), force_field) != "Y" &&
        emc::same_provider(provider.record, run.claim_providers.attending.record)) {
        return;
    }
    // The referring provider (2310F) takes three REFs and no location number.
    const bool referring = std::string_view(role.key) == kReferring.key;
    write_claim_provider(run, role, provider, referring ? 3 : 4, &slot, !referring);
}

}  // namespace

void write_claim_providers(InstRun& run) {
    auto& state = run.claim_providers;
    state.clear_remembered();
    const int ref_limit = run.Is5010() ? 4 : 5;

    write_claim_provider(run, kAttending, read_claim_provider(run, kAttending), ref_limit, &state.attending);
    write_claim_provider(run, kOperating, read_claim_provider(run, kOperating), ref_limit, &state.operating);

    if (!run.Is5010()) {
        write_claim_provider(run, kOther, read_claim_provider(run, kOther), 5, nullptr);
    } else {
        write_claim_provider(run, kOtherOperating, read_claim_provider(run, kOtherOperating), 4,
                             &state.other_operating);
        write_unless_attending(run, kRendering, 12, state.rendering);
    }

    if (NM1_SERVICE_FACILITY(run)) {
        N3_SERVICE_FACILITY(run);
        N4_SERVICE_FACILITY(run);
        REF_SERVICE_FACILITY(run);
    }

    if (run.Is5010()) write_unless_attending(run, kReferring, 14, state.referring);
}

}  // namespace inst
