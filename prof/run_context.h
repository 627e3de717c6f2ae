// The run state of one clmprof conversion: input and output, the claim table,
// segment assembly and envelopes, the driver's loop state and version flags,
// and the state each group of loop writers keeps. Every writer takes it.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "emc/claim_table.h"
#include "platform/clock.h"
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
#include "x12out/envelope.h"
#include "x12out/segment_writer.h"
#include "x12out/version_state.h"

namespace prof {

// Close requests recorded at the end of a claim (and by the version check),
// acted on at the start of the next claim.
struct EnvelopeClose {
    bool interchange = false;
    bool group = false;
    bool transaction_set = false;
};

struct ProfRun {
    ProfRun(std::istream& input, std::ostream& output, emc::EmcSpec spec,
            x12out::Delimiters delimiters, const platform::Clock& clock);

    std::istream& input;
    emc::ClaimTable emc;
    x12out::SegmentWriter seg;
    x12out::Envelope env;

    // Driver state.
    std::string LoopLabel = "0000  ";
    EnvelopeClose close;
    std::string saved_version;          // last AA0-50 seen
    x12out::VersionState version;       // Is5010, IsDental, Is5010Base, ...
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

    // Shorthands for the writers.
    bool Is5010() const { return version.Is5010; }
    bool IsDental() const { return version.IsDental; }
    // A field of the current record of a type.
    std::string field(emc::RecordType type, int number) { return emc.field(type, number); }
};

}  // namespace prof
