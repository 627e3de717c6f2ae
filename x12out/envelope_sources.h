// SPDX-License-Identifier: Apache-2.0
// Where the envelope takes its header values from: the professional file
// header and batch header (AA0, BA0) or the institutional ones (01, 10), with
// the fallbacks of each converter already applied.
#pragma once

#include "emc/claim_table.h"
#include "x12out/envelope.h"

namespace x12out {

// ISA values from AA0: qualifiers AA0-35 / AA0-36 ("ZZ" when empty); sender
// AA0-53, else AA0-2; receiver AA0-49, else AA0-39, else AA0-17; usage
// AA0-21 when it begins with "P" or "T", otherwise "T".
InterchangeSource professional_interchange_source(emc::ClaimTable& table);
// GS values: sender BA0-33, else AA0-2; receiver BA0-48, else AA0-17;
// submission number AA0-38.
GroupSource professional_group_source(emc::ClaimTable& table);

// ISA values from 01: qualifiers 01-25 / 01-26 ("ZZ" when empty); sender
// 01-45, else 01-36, else 01-2; receiver 01-41, else 01-29, else 01-6; usage
// the first character of 01-18, blank when empty.
InterchangeSource institutional_interchange_source(emc::ClaimTable& table);
// GS values: sender 10-32, else 01-36, else 01-2; receiver 10-47, else
// 01-35, else 01-6; submission number 01-28.
GroupSource institutional_group_source(emc::ClaimTable& table);

}  // namespace x12out
