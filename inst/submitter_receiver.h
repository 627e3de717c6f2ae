// SPDX-License-Identifier: Apache-2.0
// Loops 1000A (submitter name and contact) and 1000B (receiver name) of the
// 837 Institutional, from the file header 01, its contact records 02 and the
// batch header 10.
#pragma once

namespace inst {

struct InstRun;

void NM1_1000A(InstRun& run);
// One PER from the first 02 record, a second one when the next 02 record
// has a number.
void PER_1000A(InstRun& run);
void NM1_1000B(InstRun& run);

}  // namespace inst
