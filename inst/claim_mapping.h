// SPDX-License-Identifier: Apache-2.0
// The claim-level content the institutional driver chooses itself: the
// sources and qualifiers of the claim dates, amounts, references, code lists
// and quantities of loop 2300, passed to the generic writers in writing
// order.
#pragma once

namespace inst {

struct InstRun;

// DTP 096, 434 and 435, right after CLM.
void write_claim_dates(InstRun& run);
// AMT C5 (004010), F3, F5 (004010).
void write_claim_amounts(InstRun& run);
// REF D9, F8, LX, 4N, G4, G1/9F, LU (004010), EA, P4.
void write_claim_references(InstRun& run);
// HI for every code list qualifier in order.
void write_claim_codes(InstRun& run);
// QTY CA, NA, CD, LA (004010).
void write_claim_quantities(InstRun& run);

}  // namespace inst
