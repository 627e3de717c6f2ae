// SPDX-License-Identifier: Apache-2.0
// Loops 1000A and 1000B: submitter name and contacts, receiver name.
#pragma once

#include <string>

namespace prof {

struct ProfRun;

void NM1_1000A(ProfRun& run);
void PER_1000A(ProfRun& run);
void NM1_1000B(ProfRun& run);

}  // namespace prof
