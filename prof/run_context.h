// SPDX-License-Identifier: Apache-2.0
// The run state of one clmprof conversion: input and output, the claim table,
// segment assembly and envelopes, the driver's loop state and version flags,
// and the state each group of loop writers keeps. Every writer takes it.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "prof/billing_provider.h"
#include "prof/claim_dates_references.h"
#include "prof/claim_diagnoses.h"
#include "prof/claim_information.h"
#include "prof/claim_providers.h"
#include "prof/dental.h"
#include "prof/line_adjudication.h"
#include "prof/line_drug_providers.h"
#include "prof/other_payer_amounts.h"
#include "prof/other_subscriber.h"
#include "prof/provider_tables.h"
#include "prof/service_line.h"
#include "prof/submitter_receiver.h"
#include "prof/subscriber_patient.h"
#include "x12out/claim_run.h"

namespace prof {

using x12out::EnvelopeClose;

struct ProfRun : x12out::ClaimRun {
    ProfRun(std::istream& input, std::ostream& output, emc::EmcSpec spec,
            x12out::Delimiters delimiters, const platform::Clock& clock);

    // Driver state.
    std::string LoopLabel = "0000  ";
    EnvelopeClose close;
    std::string saved_version;          // last AA0-50 seen
    std::string SubscriberRelationship;  // set by the 2000B writers
    int line_number = 0;

    // Writers' state.
    BillingProviderState billing;
    SubscriberPatientState subscriber;
    ClaimInformationState claim;
    ClaimLevelValueSet ClaimLevelValues;
    ClaimDiagnosisState diagnoses;
    ClaimProvidersState claim_providers;
    OtherSubscriberState other_subscriber;
    ServiceLineState line;
    LineDrugProvidersState line_providers;
    LineAdjudicationState line_adjudication;
    ProviderTable ClaimProviderTable{};
    ProviderTable LineProviderTable{};

    // Shorthand for the writers.
    bool IsDental() const { return version.IsDental; }
};

}  // namespace prof
