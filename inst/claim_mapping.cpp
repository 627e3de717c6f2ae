#include "inst/claim_mapping.h"

#include "inst/run_context.h"

namespace inst {

void write_billing_provider_references(InstRun& /*run*/) { }

void write_payer_references(InstRun& /*run*/) { }

void write_patient_reference(InstRun& /*run*/) { }

void write_claim_dates(InstRun& /*run*/) { }

void write_claim_amounts(InstRun& /*run*/) { }

void write_claim_references(InstRun& /*run*/) { }

void write_claim_codes(InstRun& /*run*/) { }

void write_claim_quantities(InstRun& /*run*/) { }

void write_claim_providers(InstRun& /*run*/) { }

void write_other_payer(InstRun& /*run*/) { }


}  // namespace inst
