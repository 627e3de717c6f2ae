// SPDX-License-Identifier: Apache-2.0
// The providers a claim and a service line name (EAL/EAM and JAL/JAM records),
// gathered into tables of ProviderEntry by role key, with the primary
// identifier (NM108/NM109) chosen and the rest kept as secondary identifiers.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace prof {

struct ProfRun;

// Field widths of a provider entry, in characters; longer source text is cut.
namespace provider_width {
inline constexpr std::size_t kRoleKey = 4, kEntityIdentifier = 3, kEntityType = 1, kName = 60,
                             kFirstName = 35, kMiddleName = 25, kSuffix = 10, kAddressLine = 55,
                             kCity = 30, kState = 2, kPostalCode = 15, kCountry = 3,
                             kIdentifier = 50, kQualifier = 3, kPayerIdentifier = 30;
}

struct SecondaryIdentifier {
    std::string identifier;        // 50
    std::string qualifier;         // 3
    std::string payer_identifier;  // 30, the other payer's identifier (REF04 "2U")
};

struct ProviderEntry {
    static constexpr std::size_t kMaxSecondary = 30;

    std::string role_key;            // "REFC", "RNDL", ... empty: no provider
    std::string entity_identifier;   // NM101
    std::string entity_type;         // NM102
    std::string last_name;           // or organisation name
    std::string first_name;
    std::string middle_name;
    std::string suffix;
    std::string address1;
    std::string address2;
    std::string city;
    std::string state;
    std::string postal_code;
    std::string country;
    std::string primary_identifier;
    std::string primary_qualifier;
    // Filled from the front; the first entry with an empty identifier ends
    // the list.
    std::array<SecondaryIdentifier, kMaxSecondary> secondary{};
    // Filled from a record since it was last cleared (a table is cleared for
    // every line, and most of its entries are empty already).
    bool filled = false;
};

// At most 9 providers per table; further name-and-address records are ignored.
using ProviderTable = std::array<ProviderEntry, 9>;

// Empty an entry or a whole table in place, keeping the strings' buffers.
void clear_provider_entry(ProviderEntry& entry);
void clear_provider_table(ProviderTable& table);
// Clears the table and fills it from all EAL records of the claim, in file order.
void build_claim_provider_table(ProfRun& run, ProviderTable& table);
// Clears the table and fills it from the JAL records of the current FA0.
void build_line_provider_table(ProfRun& run, ProviderTable& table);
// First entry from start (0-8) with that role key, or -1.
int lookup_provider(const ProviderTable& table, std::string_view role_key, int start = 0);
// The n-th JAL of the claim with that role key (n below 1 counts as 1): makes
// its FA0 current, builds the entry and returns the JAL record number; 0
// (entry unchanged) when there is none.
int find_provider_in_claim(ProfRun& run, const std::string& role_key, int n, ProviderEntry& entry);

}  // namespace prof
