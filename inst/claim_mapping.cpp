#include "inst/claim_mapping.h"

#include "inst/run_context.h"

namespace inst {

void write_claim_dates(InstRun& /*run*/) {}

void write_claim_amounts(InstRun& /*run*/) {}

void write_claim_references(InstRun& /*run*/) {}

void write_claim_codes(InstRun& /*run*/) {}

void write_claim_quantities(InstRun& /*run*/) {}

}  // namespace inst
