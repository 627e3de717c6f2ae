// SPDX-License-Identifier: Apache-2.0
// The line provider loops of the 837 Institutional (005010): 2420A operating
// physician, 2420B other operating physician, 2420C rendering provider and
// 2420D referring provider. Names come from the provider name record (53 or
// 63) of the line's service record, identifiers from its identifier records
// (54 or 64) keyed by role. A line provider that repeats the claim's provider
// of the same role (or the attending provider) is left out unless its force
// flag (25-15 to 25-18) is "Y".
#pragma once

#include <string>

#include "inst/claim_providers.h"

namespace inst {

struct InstRun;

// One line provider role.
struct LineProviderRole {
    const char* key;          // identifier records' role key (54-4 / 64-4)
    const char* entity_code;  // NM101
    int force_field;          // field of the 25 record
    int name_field;           // last name field of the 53 / 63 record; first, middle, suffix follow
};

// The four roles in writing order: "OPRL" 72, "OOPL" ZZ, "RNDL" 82, "REFL" DN.
extern const LineProviderRole kLineProviderRoles[4];

// A line provider as its 2420 loop would describe it.
struct LineProvider {
    std::string last_name;
    std::string first_name;
    std::string qualifier;             // primary identifier qualifier ("XX"), empty without one
    std::string identifier;            // primary identifier
    std::string secondary_identifier;  // the first identifier its REFs would write
};

// Whether a line provider is the claim provider remembered in `claim`: the
// same primary identifier when it has one; otherwise (both without one, or
// equal) the same last name, first name and first secondary identifier.
bool same_as_claim_provider(const LineProvider& line, const RememberedProvider& claim);

// The claim providers a role is compared with: operating, other operating,
// attending and rendering, attending and referring.
struct ClaimComparison {
    const RememberedProvider* first = nullptr;
    const RememberedProvider* second = nullptr;
};
ClaimComparison claim_providers_for(const ClaimProvidersState& claim, const LineProviderRole& role);

// The 2420 loops of the current line, in role order.
void write_line_providers(InstRun& run, int record_kind);
// One role: NM1 and its secondary REFs (at most 20). Returns whether written.
bool NM1_2420(InstRun& run, int record_kind, const LineProviderRole& role);

}  // namespace inst
