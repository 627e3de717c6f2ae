// SPDX-License-Identifier: Apache-2.0
// Loop 2430 of the 837 Institutional: line adjudication by other payers. One
// loop per adjudication record (58 or 68) of the line's service record, up to
// the first without a payer identifier: SVD, the CAS adjustments of its key
// from the adjustment records (59 or 69), DTP "573" and, in 005010, AMT "EAF".
#pragma once

#include <string>

#include "emc/code_lists.h"

namespace inst {

struct InstRun;

// The 2430 loops of the current line.
void write_line_adjudication(InstRun& run, int record_kind);

void SVD_2430(InstRun& run, const emc::LineAdjudicationEntry& entry);
// CAS by group code (CO, CR, OA, PI, PR), six adjustments to a segment.
void CAS_2430(InstRun& run, int record_kind, const std::string& key);

}  // namespace inst
