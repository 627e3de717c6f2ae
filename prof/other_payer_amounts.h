// Loop 2320/2330: the other payer's amounts, the other subscriber's references and the
// payer's adjudication date and references.
#pragma once

#include <string>

namespace prof {

struct ProfRun;

// State these writers keep between calls within a run.
struct OtherPayerAmountsState {
};

void write_payer_amounts(ProfRun& run);
void write_other_subscriber_references(ProfRun& run);
void write_payer_adjudication_and_references(ProfRun& run);

}  // namespace prof
