// SPDX-License-Identifier: Apache-2.0
// Provider segments of the 837 Institutional: the provider NM1 used by the
// claim providers (2310), the other subscriber and payer (2330A, 2330B) and
// the line providers (2420); the service facility loop of 2310.
#pragma once

#include <string>
#include <string_view>

#include "emc/code_lists.h"

namespace inst {

struct InstRun;

// A claim provider as its 2310 loop wrote it: name, first name, primary
// identifier and qualifier, and the identifier of its first secondary REF.
// All empty when the claim did not write that provider.
struct RememberedProvider {
    emc::ProviderRecord record;
    std::string secondary_identifier;

    void clear() { *this = RememberedProvider{}; }
};

// Last or organisation name, first name, middle name and suffix of a provider.
struct ProviderNames {
    std::string last;
    std::string first;
    std::string middle;
    std::string suffix;
};

// A claim provider about to be written: its names, its identifiers (the
// primary one marked used once chosen) and the record the comparisons see.
struct ClaimProvider {
    ProviderNames names;
    emc::ProviderIdList ids{};
    emc::ProviderRecord record;
};

struct ClaimProvidersState {
    // The claim providers the line providers of 2420 are compared with;
    // cleared at the start of each claim's provider loops.
    RememberedProvider attending;
    RememberedProvider operating;
    RememberedProvider other_operating;
    RememberedProvider rendering;
    RememberedProvider referring;
    // The provider being read and written, kept from one role (and claim)
    // to the next so that its buffers are reused; nothing is remembered in it.
    ClaimProvider reading;

    // Empties the remembered providers.
    void clear_remembered() {
        for (RememberedProvider* p : {&attending, &operating, &other_operating, &rendering, &referring}) p->clear();
    }
};

// NM1 of a provider, minimum length 10; returns whether it was written.
bool NM1_PROVIDER(InstRun& run, std::string_view entity_code, std::string_view entity_type,
                  std::string_view last_name, std::string_view first_name, std::string_view middle_name,
                  std::string_view suffix, std::string_view qualifier, std::string_view identifier);
// Returns whether the service facility loop is written.
bool NM1_SERVICE_FACILITY(InstRun& run);
void N3_SERVICE_FACILITY(InstRun& run);
void N4_SERVICE_FACILITY(InstRun& run);
void REF_SERVICE_FACILITY(InstRun& run);

// ---- Pieces the claim and line provider loops share -------------------------

// The four name fields first_field .. first_field + 3 of the current record
// of `type` (80-14 to 80-17 for the attending provider; a child type such as
// 53 or 63 reads the first child of its current service record).
ProviderNames read_provider_names(InstRun& run, emc::RecordType type, int first_field);
// The same into existing names.
void read_provider_names(InstRun& run, emc::RecordType type, int first_field, ProviderNames& names);

// The provider as the provider comparison sees it: names, and
// the primary identifier of `ids` ("XX"; in 004010 failing that "24", "34",
// "EI" as "24", "SY" as "34"), which is marked used when `mark`. Without a
// primary identifier, identifier and qualifier are empty.
emc::ProviderRecord provider_record(InstRun& run, const ProviderNames& names, emc::ProviderIdList& ids,
                                    bool mark);
// The same into an existing record.
void provider_record(InstRun& run, const ProviderNames& names, emc::ProviderIdList& ids, bool mark,
                     emc::ProviderRecord& record);

// NM1 of a provider: entity code and type, the four names, and NM108/NM109
// from `record` (normally built by provider_record with marking). Returns
// whether the segment was written.
bool write_provider_NM1(InstRun& run, std::string_view entity_code, std::string_view entity_type,
                        const ProviderNames& names, const emc::ProviderRecord& record);

// Up to `limit` REF segments from the next secondary identifiers of `ids` in
// list order (each marked used; "24" written "EI", "34" "SY"), with REF04
// "2U" and the other-payer identifier when the entry has one; without
// `location`, "LU" entries are passed over (not counted). Returns the
// identifier of the first REF written (empty when none was).
std::string write_secondary_refs(InstRun& run, emc::ProviderIdList& ids, int limit, bool location = true);

}  // namespace inst
