// SPDX-License-Identifier: Apache-2.0
// The run state of one clminst conversion: the shared converter state (input,
// claim table, segments, envelopes, version flags), the driver's loop level
// and payer position, and the state each group of loop writers keeps. Every
// writer takes it.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "inst/billing_provider.h"
#include "inst/claim_information.h"
#include "inst/claim_mapping.h"
#include "inst/claim_provider_loops.h"
#include "inst/claim_providers.h"
#include "inst/header_references.h"
#include "inst/other_payer_loops.h"
#include "inst/other_subscriber.h"
#include "inst/service_line.h"
#include "inst/subscriber_patient.h"
#include "x12out/claim_run.h"

namespace inst {

using x12out::EnvelopeClose;

// LoopLevel values below the claim's own loops.
inline constexpr int kLevelStart = -1;
inline constexpr int kLevelInterchange = 0;  // an interchange must be opened
inline constexpr int kLevelGroup = 1;        // a functional group must be opened
inline constexpr int kLevelTransaction = 2;  // a transaction set must be opened

struct InstRun : x12out::ClaimRun {
    InstRun(std::istream& input, std::ostream& output, emc::EmcSpec spec,
            x12out::Delimiters delimiters, const platform::Clock& clock);

    // Driver state.
    int LoopLevel = kLevelStart;   // -1, 0, 1, 2, then 1000, 2000, 2010, 2300
    EnvelopeClose close;
    std::string saved_version;     // last 01-42 seen
    int PayerSequence = 1;         // 1-based position of the payer being written
    char ClaimKind = '\0';         // first character of 20-28: 'I' inpatient, 'O' outpatient

    // Writers' state.
    BillingProviderState billing;
    SubscriberState subscriber;
    ClaimProvidersState claim_providers;
    OtherSubscriberState other_subscriber;
    ServiceLineState line;
};

}  // namespace inst
