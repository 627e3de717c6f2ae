#include "prof/other_payer_amounts.h"

#include "prof/run_context.h"

namespace prof {

void write_payer_amounts(ProfRun&) { }
void write_other_subscriber_references(ProfRun&) { }
void write_payer_adjudication_and_references(ProfRun&) { }

}  // namespace prof
