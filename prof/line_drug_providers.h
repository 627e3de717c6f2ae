// SPDX-License-Identifier: Apache-2.0
// Loop 2410 (drug identification: LIN, CTP, REF) and the line provider loops
// 2420A rendering, 2420B purchased service, 2420C service facility, 2420D
// supervising, 2420E ordering, 2420F referring and, in 005010, 2420G and
// 2420H ambulance pick-up and drop-off locations. The service-line loop calls
// them for every line; a line provider is written only when it says something
// the claim level has not already said.
#pragma once

#include <string>

#include "emc/provider_slot.h"
#include "prof/provider_tables.h"

namespace prof {

struct ProfRun;

// State these writers keep between calls within a run.
struct LineDrugProvidersState {
    // The rendering provider the current line's 2420A wrote (name, first
    // name, primary identifier and every REF 2420A identifier).
    emc::ProviderSlot line_rendering_slot;
    // Set by NM1_2420A when the line's rendering provider is written (also
    // when it only builds the segment); cleared by every call.
    bool line_rendering_written = false;
    // Entity type of the first named purchased-service provider of the claim;
    // a provider named "PURCHASED SERVICE NAME PLACEHOLDER" takes it. Kept for
    // one claim: cleared when the claim-level provider loops have run.
    std::string purchased_service_entity_type;
    // First name, a space and last name of the line's ordering provider.
    std::string ordering_contact_name;
};

// 2410, professional claims only. CTP and REF follow only when LIN was written.
bool LIN_2410(ProfRun& run);
void CTP_2410(ProfRun& run);
void REF_2410(ProfRun& run);

// 2420A. With emit false the segment is built but left in SegmentBuffer (the
// discrete rendering search of the billing provider uses that). Returns
// whether the line's rendering provider is written (PRV and REF follow).
bool NM1_2420A(ProfRun& run, bool emit);
void PRV_2420A(ProfRun& run);
void REF_2420A(ProfRun& run);

// 2420B purchased service ("PSSL").
bool NM1_2420B(ProfRun& run, const ProviderEntry& entry);
void REF_2420B(ProfRun& run, const ProviderEntry& entry);

// 2420C service facility ("FACL").
bool NM1_2420C(ProfRun& run, const ProviderEntry& entry);
void N3_2420C(ProfRun& run, const ProviderEntry& entry);
void N4_2420C(ProfRun& run, const ProviderEntry& entry);
void REF_2420C(ProfRun& run, const ProviderEntry& entry);

// 2420D supervising ("SUPL").
bool NM1_2420D(ProfRun& run, const ProviderEntry& entry);
void REF_2420D(ProfRun& run, const ProviderEntry& entry);

// 2420E ordering ("ORDL").
bool NM1_2420E(ProfRun& run, const ProviderEntry& entry);
void N3_2420E(ProfRun& run, const ProviderEntry& entry);
void N4_2420E(ProfRun& run, const ProviderEntry& entry);
void REF_2420E(ProfRun& run, const ProviderEntry& entry);
void PER_2420E(ProfRun& run);

// 2420F referring ("REFL" and "RF2L", each against its own claim slot).
bool NM1_2420F(ProfRun& run, const ProviderEntry& entry);
// 004010 only.
void PRV_2420F(ProfRun& run, const ProviderEntry& entry);
void REF_2420F(ProfRun& run, const ProviderEntry& entry);

// 005010 ambulance pick-up (2420G) and drop-off (2420H) locations.
bool NM1_2420G_AMB(ProfRun& run);
void N3_2420G_AMB(ProfRun& run);
void N4_2420G_AMB(ProfRun& run);
bool NM1_2420H_AMB(ProfRun& run);
void N3_2420H_AMB(ProfRun& run);
void N4_2420H_AMB(ProfRun& run);

}  // namespace prof
