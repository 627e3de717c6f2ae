#include "prof/submitter_receiver.h"

#include "prof/run_context.h"

namespace prof {

void NM1_1000A(ProfRun&) { }
void PER_1000A(ProfRun&) { }
void NM1_1000B(ProfRun&) { }

}  // namespace prof
