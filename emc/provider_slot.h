// SPDX-License-Identifier: Apache-2.0
// A provider as later loops compare against it: the name and the identifiers
// that its NM1 and REF segments carried.
#pragma once

#include <array>
#include <string>

namespace emc {

struct ProviderIdentifier {
    std::string identifier;  // up to 50 characters
    std::string qualifier;   // up to 3 characters
};

struct ProviderSlot {
    static constexpr int kSecondaryCount = 30;

    std::string name;                // last or organisation name, up to 60
    std::string first_name;          // up to 35
    std::string primary_identifier;  // NM109, up to 50
    std::string primary_qualifier;   // NM108, up to 3
    // In the order the REF segments were written; the first entry with an
    // empty identifier ends the list.
    std::array<ProviderIdentifier, kSecondaryCount> secondary{};

    // Empties every text in place, keeping the buffers (slots are cleared
    // for every claim and line).
    void clear() {
        name.clear();
        first_name.clear();
        primary_identifier.clear();
        primary_qualifier.clear();
        // Entries are filled from the front (the first without an identifier
        // is the next to be filled), so the first empty one ends the list.
        for (ProviderIdentifier& id : secondary) {
            if (id.identifier.empty() && id.qualifier.empty()) break;
            id.identifier.clear();
            id.qualifier.clear();
        }
    }
};

}  // namespace emc
