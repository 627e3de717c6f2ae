// Provider segments of the 837 Institutional: the provider NM1 used by the
// claim providers (2310), the other subscriber and payer (2330A, 2330B) and
// the line providers (2420); the service facility loop of 2310; and the
// pieces every provider loop shares: names read from a name record, the
// primary identifier chosen from an identifier list, the secondary REFs.
#pragma once

#include <string>

#include "emc/code_lists.h"
#include "emc/provider_slot.h"
#include "emc/record_types.h"

namespace inst {

struct InstRun;

// A claim provider as its 2310 loop wrote it, for the later loops (the
// rendering and referring providers, the line providers) that leave out a
// provider repeating it. Empty when the loop was not written.
struct ClaimProviderSlot {
    // Names as read from the 80 record, the primary identifier and its
    // qualifier as written in NM108/NM109.
    emc::ProviderRecord provider;
    // The first secondary identifier whose REF was written.
    emc::ProviderIdentifier first_secondary;

    void clear() { *this = ClaimProviderSlot{}; }
};

// The claim providers of the current claim, cleared at the start of its
// 2310 loops. There is no slot for the 004010 other provider ("OTHC").
struct ClaimProvidersState {
    ClaimProviderSlot attending;
    ClaimProviderSlot operating;
    ClaimProviderSlot other_operating;
    ClaimProviderSlot rendering;
    ClaimProviderSlot referring;

    void clear() { *this = ClaimProvidersState{}; }
};

// Last or organisation name, first name, middle name and suffix of a provider.
struct ProviderNames {
    std::string last;
    std::string first;
    std::string middle;
    std::string suffix;
};

// The four name fields first_field .. first_field + 3 of the current record
// of `type` (80-14 to 80-17 for the attending provider; a child type such as
// 53 or 63 reads the first child of its current service record).
ProviderNames read_provider_names(InstRun& run, emc::RecordType type, int first_field);

// The provider as the provider comparison sees it: names, and
// the primary identifier of `ids` ("XX"; in 004010 failing that "24", "34",
// "EI" as "24", "SY" as "34"), which is marked used when `mark`. Without a
// primary identifier, identifier and qualifier are empty.
emc::ProviderRecord provider_record(InstRun& run, const ProviderNames& names, emc::ProviderIdList& ids,
                                    bool mark);

// NM1 of a provider: entity code and type, the four names, and NM108/NM109
// from `record` (normally built by provider_record with marking). Returns
// whether the segment was written.
bool write_provider_NM1(InstRun& run, const std::string& entity_code, const std::string& entity_type,
                        const ProviderNames& names, const emc::ProviderRecord& record);

// Up to `limit` REF segments from the next secondary identifiers of `ids` in
// list order (each marked used; "24" written "EI", "34" "SY"), with REF04
// "2U" and the other-payer identifier when the entry has one. Returns the
// first identifier whose REF was written (empty when none was).
emc::ProviderIdentifier write_secondary_refs(InstRun& run, emc::ProviderIdList& ids, int limit);

// NM1 of a provider, minimum length 10; returns whether it was written.
bool NM1_PROVIDER(InstRun& run, const std::string& entity_code, const std::string& entity_type,
                  const std::string& last_name, const std::string& first_name,
                  const std::string& middle_name, const std::string& suffix,
                  const std::string& qualifier, const std::string& identifier);
// Returns whether the service facility loop is written: a facility name is
// present and, in 005010 without the force flag 25-13, the facility is not
// the billing provider again (name, identifier and street address).
bool NM1_SERVICE_FACILITY(InstRun& run);
void N3_SERVICE_FACILITY(InstRun& run);
void N4_SERVICE_FACILITY(InstRun& run);
void REF_SERVICE_FACILITY(InstRun& run);

}  // namespace inst
