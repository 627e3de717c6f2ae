// SPDX-License-Identifier: Apache-2.0
#include "prof/provider_tables.h"

#include <vector>

#include "emc/code_lists.h"
#include "emc/conversions.h"
#include "prof/run_context.h"

namespace prof {

namespace {

namespace rt = emc::rt;
namespace pw = provider_width;

// Where the name-and-address and identifier records of one level keep their
// fields.
struct ProviderSource {
    emc::RecordType names;      // EAL / JAL
    emc::RecordType ids;        // EAM / JAM
    bool line_level;            // identifier records must belong to the current FA0
    // Field numbers in the names record. Both constants below are filled by position, so inserting
    // or moving a member here shifts every number after it.
    int link_key, role_key, entity_identifier, entity_type, last_name, first_name, middle_name,
        suffix, address1, address2, city, state, postal_code, country;
    int id_link_key, identifier, qualifier, payer_identifier;
};

constexpr ProviderSource kClaimSource{rt::EAL, rt::EAM, false, 2, 4, 8, 9, 10, 11, 12, 13,
                                      14, 15, 16, 17, 18, 19, 2, 6, 7, 8};
// The line records hold the same fields one number further on than the claim records, role key 5
// instead of 4 and city 17 instead of 16, while both link keys stay at 2.
constexpr ProviderSource kLineSource{rt::JAL, rt::JAM, true, 2, 5, 9, 10, 11, 12, 13, 14,
                                     15, 16, 17, 18, 19, 20, 2, 7, 8, 9};

// Qualifiers a 005010 secondary identifier may carry.
constexpr const char* kSecondaryQualifiers5010 = "|EI|SY|ZZ|PXC|0B|1G|G2|LU|";

// Holds the full text of the fields. Widths are applied only when build_entry copies a value into
// the entry, so qualifiers are compared uncut.
struct IdentifierRecord {
    std::string identifier;
    std::string qualifier;
    std::string payer_identifier;
};

std::string read(ProfRun& run, emc::RecordType type, int record, int field) {
    std::string out;
    run.emc.get_EMC_field(type, record, field, out);
    return out;
}

std::string fit(const std::string& text, std::size_t width) { return emc::cut_to(text, width); }

// The identifier records of one provider: those with its link key, from the
// first in file order, up to the first record of another provider that
// follows a match. At most 30.
std::vector<IdentifierRecord> collect_identifiers(ProfRun& run, const ProviderSource& src,
                                                  const std::string& link_key) {
    std::vector<IdentifierRecord> list;
    int line = src.line_level ? run.emc.current(rt::FA0) : 0;
    for (int record = run.emc.first(src.ids); record != 0; record = run.emc.next_of(record)) {
        // Stands before the link key test so that a record of another line is passed over and does
        // not end a run of matches.
        if (src.line_level && run.emc.EMC_parent(record) != line) continue;
        if (read(run, src.ids, record, src.id_link_key) != link_key) {
            // Matching records have to stand together: with link keys 01, 01, 02, 01 a search for
            // 01 returns two records, while mismatches before the first match are merely skipped.
            if (!list.empty()) break;
            continue;
        }
        // Keeps the list within the 30 slots of ProviderEntry::secondary, which build_entry fills
        // without a bounds check of its own.
        if (list.size() >= ProviderEntry::kMaxSecondary) break;
        list.push_back({read(run, src.ids, record, src.identifier),
                        read(run, src.ids, record, src.qualifier),
                        read(run, src.ids, record, src.payer_identifier)});
    }
    return list;
}

// Index of the first record whose qualifier is one of the two, or -1.
int find_qualifier(const std::vector<IdentifierRecord>& list, const char* a, const char* b) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].qualifier == a || list[i].qualifier == b) return static_cast<int>(i);
    }
    return -1;
}

void build_entry(ProfRun& run, const ProviderSource& src, int record, ProviderEntry& entry) {
    // Entries are reused, so identifiers of the previous provider must go before fewer new ones
    // are written over them.
    clear_provider_entry(entry);
    // Without the flag lookup_provider would stop at this entry and the next clear would skip it,
    // leaving old text behind.
    entry.filled = true;
    auto field = [&](int number) { return read(run, src.names, record, number); };
    std::string link_key = field(src.link_key);
    entry.role_key = fit(field(src.role_key), pw::kRoleKey);
    entry.entity_identifier = fit(field(src.entity_identifier), pw::kEntityIdentifier);
    entry.entity_type = fit(field(src.entity_type), pw::kEntityType);
    entry.last_name = fit(field(src.last_name), pw::kName);
    entry.first_name = fit(field(src.first_name), pw::kFirstName);
    entry.middle_name = fit(field(src.middle_name), pw::kMiddleName);
    entry.suffix = fit(field(src.suffix), pw::kSuffix);
    entry.address1 = fit(field(src.address1), pw::kAddressLine);
    entry.address2 = fit(field(src.address2), pw::kAddressLine);
    entry.city = fit(field(src.city), pw::kCity);
    entry.state = fit(field(src.state), pw::kState);
    entry.postal_code = fit(field(src.postal_code), pw::kPostalCode);
    entry.country = fit(field(src.country), pw::kCountry);

    std::vector<IdentifierRecord> ids = collect_identifiers(run, src, link_key);
    bool is5010 = run.Is5010();

    // Primary identifier: the NPI; in 004010 failing that the tax identifier,
    // employer number before social security number.
    int primary = find_qualifier(ids, "XX", "XX");
    if (primary < 0 && !is5010) primary = find_qualifier(ids, "24", "EI");
    if (primary < 0 && !is5010) primary = find_qualifier(ids, "34", "SY");
    if (primary >= 0) {
        // A copy, since the record is erased from the list below. The primary identifier takes the
        // numeric spelling 24 or 34, the secondary ones further down take EI or SY.
        IdentifierRecord chosen = ids[static_cast<std::size_t>(primary)];
        if (chosen.qualifier == "EI") chosen.qualifier = "24";
        if (chosen.qualifier == "SY") chosen.qualifier = "34";
        entry.primary_identifier = fit(chosen.identifier, pw::kIdentifier);
        entry.primary_qualifier = fit(chosen.qualifier, pw::kQualifier);
        ids.erase(ids.begin() + primary);
    }

    // Counts kept identifiers only, so skipped records leave no gap and the first empty slot marks
    // the end of the list.
    std::size_t next = 0;
    for (IdentifierRecord& id : ids) {
        if (id.identifier.empty()) continue;
        // The spelling is changed before the 005010 test, whose list knows EI and SY but not 24
        // and 34. A second XX record is not in that list either and is dropped there.
        if (id.qualifier == "24") id.qualifier = "EI";
        if (id.qualifier == "34") id.qualifier = "SY";
        if (is5010 && !emc::qualifier_in_list(id.qualifier, kSecondaryQualifiers5010)) continue;
        SecondaryIdentifier& slot = entry.secondary[next++];
        slot.identifier = fit(id.identifier, pw::kIdentifier);
        slot.qualifier = fit(id.qualifier, pw::kQualifier);
        slot.payer_identifier = fit(id.payer_identifier, pw::kPayerIdentifier);
    }
}

}  // namespace

void clear_provider_entry(ProviderEntry& entry) {
    if (!entry.filled) return;
    entry.filled = false;
    for (std::string* text : {&entry.role_key, &entry.entity_identifier, &entry.entity_type, &entry.last_name,
                              &entry.first_name, &entry.middle_name, &entry.suffix, &entry.address1,
                              &entry.address2, &entry.city, &entry.state, &entry.postal_code, &entry.country,
                              &entry.primary_identifier, &entry.primary_qualifier}) {
        text->clear();
    }
    for (SecondaryIdentifier& id : entry.secondary) {
        // Slots are filled without gaps, so the first blank one means the rest are blank too.
        if (id.identifier.empty() && id.qualifier.empty() && id.payer_identifier.empty()) break;
        id.identifier.clear();
        id.qualifier.clear();
        id.payer_identifier.clear();
    }
}

void clear_provider_table(ProviderTable& table) {
    for (ProviderEntry& entry : table) clear_provider_entry(entry);
}

void build_claim_provider_table(ProfRun& run, ProviderTable& table) {
    clear_provider_table(table);
    std::size_t next = 0;
    for (int record = run.emc.first(rt::EAL); record != 0 && next < table.size();
         record = run.emc.next_of(record)) {
        build_entry(run, kClaimSource, record, table[next++]);
    }
}

void build_line_provider_table(ProfRun& run, ProviderTable& table) {
    clear_provider_table(table);
    int line = run.emc.current(rt::FA0);
    std::size_t next = 0;
    for (int record = run.emc.first(rt::JAL); record != 0 && next < table.size();
         record = run.emc.next_of(record)) {
        if (line == 0 || run.emc.EMC_parent(record) != line) continue;
        build_entry(run, kLineSource, record, table[next++]);
    }
}

int lookup_provider(const ProviderTable& table, std::string_view role_key, int start) {
    // An entry can be filled from a record without a role key, and an empty search key would match
    // it.
    if (role_key.empty()) return -1;
    // A negative start counts as 0 and one past the end finds nothing, so passing the last result
    // plus 1 continues a search.
    for (int i = start < 0 ? 0 : start; i < static_cast<int>(table.size()); ++i) {
        const ProviderEntry& entry = table[static_cast<std::size_t>(i)];
        if (!entry.filled) break;  // tables are filled from the front
        if (entry.role_key == role_key) return i;
    }
    return -1;
}

int find_provider_in_claim(ProfRun& run, const std::string& role_key, int n, ProviderEntry& entry) {
    if (n < 1) n = 1;
    int seen = 0;
    for (int record = run.emc.first(rt::JAL); record != 0; record = run.emc.next_of(record)) {
        // Field 5 is the role key of kLineSource. It is compared uncut here, whereas
        // lookup_provider compares the key as cut to four characters.
        if (read(run, rt::JAL, record, 5) != role_key) continue;
        if (++seen < n) continue;
        // Has to come before build_entry, which reads the identifiers below the current FA0. The
        // cursor stays on the found line, so a caller working on another line must select its own
        // again.
        run.emc.select_EMC_record(rt::FA0, run.emc.EMC_parent(record));
        build_entry(run, kLineSource, record, entry);
        return record;
    }
    return 0;
}

}  // namespace prof
