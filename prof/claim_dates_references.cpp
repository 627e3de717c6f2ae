#include "prof/claim_dates_references.h"

#include "prof/run_context.h"

namespace prof {

void write_claim_dates_amounts_references(ProfRun&) { }

}  // namespace prof
