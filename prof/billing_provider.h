// SPDX-License-Identifier: Apache-2.0
// Loops 2000A, 2010AA and 2010AB: billing provider hierarchy, specialty, name, address,
// references and contact; pay-to provider, left out when it repeats the billing provider.
// Also the search for the first service line whose rendering provider differs from the
// billing and pay-to providers.
#pragma once

#include <string>
#include <string_view>

#include "emc/provider_slot.h"
#include "prof/segment_helpers.h"

namespace prof {

struct ProfRun;

// Mode argument of the NM1, N3 and N4 writers of 2010AA and 2010AB.
inline constexpr int kBuildOnly = 0;  // leave the text in SegmentBuffer, store nothing
inline constexpr int kEmit = 1;       // build, store what the writer stores, emit

// State these writers keep between calls within a run. Nothing clears it
// between claims: a new billing provider level rewrites it.
struct BillingProviderState {
    // HL01 of the current 2000A: the parent of every 2000B below it.
    unsigned long level_number = 0;

    // The billing provider as 2010AA wrote it (cleared by every emitting
    // NM1_2010AA), and the pay-to provider as 2010AB wrote it.
    emc::ProviderSlot billing_slot;
    ProviderAddress billing_address;
    emc::ProviderSlot pay_to_slot;

    // Contact name: set by NM1_2010AA, replaced by PER_2010AA with BA0-29
    // when that is filled; the claim facility contact compares with it.
    std::string contact_name;

    // Address set of BA1 that N3_2010AA chose (1 or 2); N4_2010AA follows it.
    int address_set = 1;

    // Segment texts of the pay-to pre-render, trailing empty elements
    // dropped (the text emit_segment would write). The pay-to NM1 text is
    // empty when there is no pay-to NM1.
    std::string billing_nm1_text, billing_n3_text, billing_n4_text;
    std::string pay_to_nm1_text, pay_to_n3_text, pay_to_n4_text;

    // Result of FindFirstDiscreteRendering: whether a service line has a
    // rendering provider of its own, and that FA0's record number.
    bool discrete_rendering_found = false;
    int discrete_rendering_line = 0;
};

void HL_2000A(ProfRun& run);
void PRV_2000A(ProfRun& run);
// The NM1, N3 and N4 writers return whether they wrote the segment (build-only
// mode: true).
bool NM1_2010AA(ProfRun& run, int mode);
bool N3_2010AA(ProfRun& run, int mode);
bool N4_2010AA(ProfRun& run, int mode);
void REF_2010AA(ProfRun& run);
void PER_2010AA(ProfRun& run);
// Builds, without writing, the billing and pay-to NM1, N3 and N4 texts that
// NM1_2010AB compares; run before the emitting NM1_2010AB.
void prerender_pay_to(ProfRun& run);
// Whether the pay-to loop is written (build-only mode: whether a pay-to NM1
// exists at all). N3, N4 and REF of 2010AB follow only when it is.
bool NM1_2010AB(ProfRun& run, int mode);
bool N3_2010AB(ProfRun& run, int mode);
bool N4_2010AB(ProfRun& run, int mode);
void REF_2010AB(ProfRun& run);
// Walks the claim's service lines for the first whose rendering provider
// (line NM1 2420A, built without writing) is forced or differs from the
// billing and pay-to providers; sets discrete_rendering_found/_line. Each
// line walked gets its LineProviderTable built first. The FA0 cursor is left
// where the walk stopped.
void FindFirstDiscreteRendering(ProfRun& run);

// Value rules shared by the provider loops.
using x12out::postal_code_rule;
using x12out::zeros_only;
// Appends an identifier at the first free secondary position of the slot
// (silently ignored when all 30 are taken); values are cut to 50 and 3.
void add_secondary_identifier(emc::ProviderSlot& slot, std::string_view identifier,
                              std::string_view qualifier);

}  // namespace prof
