// Loop 2320 (other subscriber information) and the 2330 segments with
// writers of their own, for the current payer record 30 and its 37, 38 and
// 39 records.
#pragma once

#include <string>

namespace inst {

struct InstRun;

struct OtherSubscriberState {};

void SBR_2320(InstRun& run);
void CAS_2320(InstRun& run);
void DMG_2320(InstRun& run);
void OI_2320(InstRun& run);
void MIA_2320(InstRun& run);
void MOA_2320(InstRun& run);
void N3_2330(InstRun& run, const std::string& line1, const std::string& line2);
// The postal code rule is applied to `postal_code` in place.
void N4_2330(InstRun& run, const std::string& city, const std::string& state, std::string& postal_code,
             const std::string& country);
void REF_2330A(InstRun& run);
void NM1_2330C(InstRun& run);
// Returns whether the other payer's service facility NM1 was written.
bool NM1_OTHER_PAYER_FACILITY(InstRun& run);
void REF_OTHER_PAYER_FACILITY(InstRun& run);

}  // namespace inst
