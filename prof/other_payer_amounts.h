// SPDX-License-Identifier: Apache-2.0
// Loop 2320/2330: the other payer's amounts, the other subscriber's references and the
// payer's adjudication date and references.
#pragma once

#include <string>

namespace prof {

struct ProfRun;

// AMT of loop 2320 from the payer's amount table: "D", then the amounts of
// the claim's X12 version, each the first pair with its qualifier.
void write_payer_amounts(ProfRun& run);
// REF of loop 2330A from the payer's code list: "SY" ("SY", "23", "IG" for
// 004010).
void write_other_subscriber_references(ProfRun& run);
// DTP "573" with DC0-9, then the REF of loop 2330B from the payer's code list.
void write_payer_adjudication_and_references(ProfRun& run);

}  // namespace prof
