// SPDX-License-Identifier: Apache-2.0
// Loops 2320 and 2330 of one other payer: the sequence of segments with
// their sources, amounts, references and dates.
#pragma once

namespace inst {

struct InstRun;

// Loops 2320 and 2330 of the current (non-primary) payer record.
void write_other_payer(InstRun& run);

}  // namespace inst
