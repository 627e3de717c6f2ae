#include "inst/header_references.h"

#include "inst/run_context.h"

namespace inst {

void write_billing_provider_references(InstRun& /*run*/) {}

void write_payer_references(InstRun& /*run*/) {}

void write_patient_reference(InstRun& /*run*/) {}

}  // namespace inst
