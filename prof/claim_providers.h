// SPDX-License-Identifier: Apache-2.0
// Loops 2310A to 2310F: referring, rendering, purchased-service, service facility,
// supervising provider and ambulance pick-up and drop-off locations. Each provider
// written is kept in its claim slot (ClaimInformationState::claim_slots) so that the
// line provider loops can leave out a line provider that repeats the claim's.
#pragma once

#include <string>

#include "prof/provider_tables.h"
#include "prof/segment_helpers.h"

namespace prof {

struct ProfRun;

// An ambulance location as the claim's 2310E (pick-up) or 2310F (drop-off)
// loop wrote it; the line loops 2420G and 2420H compare against it.
struct AmbulanceLocation {
    int record = 0;           // the GA0 it came from; 0 when the claim has none
    std::string name;         // up to 60 (drop-off only)
    ProviderAddress address;  // N3 and N4 as written

    void clear() { *this = AmbulanceLocation{}; }
};

// State these writers keep between calls within a run.
struct ClaimProvidersState {
    // Rewritten by NM1_2310E_AMB / NM1_2310F_AMB and their N3 and N4 writers
    // on every 005010 claim; other claims leave them as they were.
    AmbulanceLocation pickup;
    AmbulanceLocation dropoff;
};

// Referring providers (2310A), "REFC" into claim slot 0, "RF2C" into slot 1.
// NM1 returns whether it wrote; PRV and REF follow only then.
bool NM1_2310A(ProfRun& run, const ProviderEntry& entry);
void PRV_2310A(ProfRun& run, const ProviderEntry& entry);
void REF_2310A(ProfRun& run, const ProviderEntry& entry);
// Rendering provider (2310B) from the first service line whose rendering
// provider differs from the billing and pay-to providers (or is forced).
bool NM1_2310B(ProfRun& run);
void PRV_2310B(ProfRun& run);
void REF_2310B(ProfRun& run);
// Purchased-service provider (004010 2310C): fills `entry` with the claim's
// first purchased-service line provider ("PSSL") that is not the placeholder.
bool NM1_2310C(ProfRun& run, ProviderEntry& entry);
void REF_2310C(ProfRun& run, const ProviderEntry& entry);
// Service facility (2310D in 004010, 2310C in 005010), "FACC".
bool NM1_2310D_C(ProfRun& run, const ProviderEntry& entry);
void N3_2310D_C(ProfRun& run, const ProviderEntry& entry);
void N4_2310D_C(ProfRun& run, const ProviderEntry& entry);
void REF_2310D_C(ProfRun& run, const ProviderEntry& entry);
void PER_2310D_C(ProfRun& run, const ProviderEntry& entry);
// Supervising provider (2310E in 004010, 2310D in 005010), "SUPC".
bool NM1_2310E(ProfRun& run, const ProviderEntry& entry);
void REF_2310E(ProfRun& run, const ProviderEntry& entry);
// 005010 ambulance pick-up (2310E) and drop-off (2310F) locations from the
// claim's GA0 records.
bool NM1_2310E_AMB(ProfRun& run);
void N3_2310E_AMB(ProfRun& run);
void N4_2310E_AMB(ProfRun& run);
bool NM1_2310F_AMB(ProfRun& run);
void N3_2310F_AMB(ProfRun& run);
void N4_2310F_AMB(ProfRun& run);
// Forgets the purchased-service provider type remembered from the previous
// claim's lines (the line purchased-service loop 2420B sets it).
void forget_purchased_service_provider(ProfRun& run);

}  // namespace prof
