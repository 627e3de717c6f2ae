// Loop 2300: the claim dates, amounts and reference numbers between CLM and K3, and
// the claim-level values the service lines compare against.
#pragma once

#include <string>

namespace prof {

struct ProfRun;

// State these writers keep between calls within a run.
struct ClaimLevelValueSet {
};

void write_claim_dates_amounts_references(ProfRun& run);

}  // namespace prof
