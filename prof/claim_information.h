// SPDX-License-Identifier: Apache-2.0
// Loop 2300 claim information: CLM and the generic claim DTP, AMT and REF writers,
// with PWK, CN1, K3 and NTE.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "emc/provider_slot.h"
#include "prof/billing_provider.h"

namespace prof {

struct ProfRun;

// Positions of the claim-level providers in ClaimInformationState::claim_slots.
inline constexpr int kReferringSlot = 0;          // 2310A, role key "REFC"
inline constexpr int kSecondReferringSlot = 1;    // 2310A, any other referring role ("RF2C")
inline constexpr int kRenderingSlot = 2;          // 2310B
inline constexpr int kPurchasedServiceSlot = 3;   // 2310C (004010)
inline constexpr int kServiceFacilitySlot = 4;    // 2310D (004010) / 2310C (005010)
inline constexpr int kSupervisingSlot = 5;        // 2310E (004010) / 2310D (005010)
inline constexpr int kAssistantSurgeonSlot = 6;   // dental 2310D
inline constexpr int kClaimSlotCount = 7;

// State these writers keep between calls within a run. CLM_2300 rewrites it
// for every claim before any later loop of the claim reads it.
struct ClaimInformationState {
    // The claim-level providers as their 2310 loops wrote them (name, first
    // name, NM108/NM109 and every REF identifier), and the service facility
    // address as its N3/N4 wrote it. CLM_2300 clears them; the 2310 writers
    // fill them; the line provider loops leave out a line provider that
    // repeats the claim's.
    std::array<emc::ProviderSlot, kClaimSlotCount> claim_slots{};
    ProviderAddress claim_provider_address;
    // FA0-7 (two characters) of the claim's first service line: CLM05-1, and
    // what the facility, service line and dental writers compare against.
    std::string claim_place_of_service;
    // EA0-43 was not accepted for CLM12; the claim references then carry it
    // as REF "P4".
    bool special_program_rejected = false;
};

void CLM_2300(ProfRun& run);
// 004010 dental only: DTP "330" with the earliest service date.
void DTP_2300_330(ProfRun& run);
void PWK_2300(ProfRun& run);
void CN1_2300(ProfRun& run);
void K3_2300(ProfRun& run);
void NTE_2300(ProfRun& run);

// The writers every claim-level (and some line-level) DTP, AMT and REF goes
// through. Each returns whether it wrote its segment.
//
// format: "D8", "RD8", "DT", "RD6" or "TM"; an all-zero date is not written,
// nor a qualifier outside the dental list in a dental file, nor a date the
// patient record suppresses (CA0-49 .. CA0-53).
bool DTP_2300(ProfRun& run, std::string_view qualifier, std::string_view format, std::string value);
// amount: already converted; "0" means no amount, "Z" an explicit zero.
bool AMT_2300(ProfRun& run, const std::string& qualifier, const std::string& amount);
// An identifier "0" is not written; cut-and-trim 30 / 50.
bool REF_2300(ProfRun& run, const std::string& qualifier, std::string identifier);
// As REF_2300 without the dental filter; for 005010 a payer identifier is
// written as REF04 "2U" composite.
bool REF_2300_ID(ProfRun& run, const std::string& qualifier, std::string identifier, const std::string& payer_identifier);

}  // namespace prof
