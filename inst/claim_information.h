// SPDX-License-Identifier: Apache-2.0
// Loop 2300 claim information of the 837 Institutional: CLM, CL1, PWK, CN1,
// K3, NTE, CRC (005010), CR6 (004010) and the generic DTP, AMT, REF, HI and
// QTY writers that the claim, other payer and service line loops call with a
// qualifier and a value.
#pragma once

#include <string>
#include <string_view>

namespace inst {

struct InstRun;

void CLM_2300(InstRun& run);
// format: "RD8-D8", "RD8-D8-TRIM", "TM", "DT", "D8", "RD6" or "RD8"; the
// first two become "D8" or "RD8" by the value. An all-zero value is not
// written.
void DTP_2300(InstRun& run, std::string_view qualifier, std::string_view format, std::string value);
void CL1_2300(InstRun& run);
void PWK_2300(InstRun& run);
void CN1_2300(InstRun& run);
// amount: already converted; "0" means no amount, "Z..." an explicit zero.
void AMT_2300(InstRun& run, std::string_view qualifier, std::string_view amount);
// An identifier "0" is not written; cut-and-trim 30 / 50. Returns whether
// the segment was written.
bool REF_2300(InstRun& run, std::string_view qualifier, std::string_view identifier);
// As REF_2300; a non-empty other-payer identifier adds REF04 "2U".
bool REF_2300_ID(InstRun& run, std::string_view qualifier, std::string_view identifier,
                 std::string_view payer_identifier);
void K3_2300(InstRun& run);
void NTE_2300(InstRun& run);
void NTE_2300_ADD(InstRun& run);
void CRC_2300_EPSDT(InstRun& run);
void CR6_2300(InstRun& run);
// One call per code list qualifier ("ABK", "BK", "BF", "BH", "BE", ...).
void HI_2300(InstRun& run, std::string_view qualifier);
// A quantity "0" is not written.
void QTY_2300(InstRun& run, const std::string& qualifier, const std::string& quantity,
              const std::string& unit);

}  // namespace inst
