// SPDX-License-Identifier: Apache-2.0
// Loop 2300: the claim dates, amounts and reference numbers between CLM and K3, and
// the claim-level values the service lines compare against.
#pragma once

#include <string>

namespace prof {

struct ProfRun;

// Claim dates and numbers as the claim level passed them to its writers, kept
// for the service lines of the same claim (a line repeats a value only when it
// differs or is forced). Dates are CCYYMMDD as they stand in the EMC fields; a
// range is "from-to". All are rewritten for every claim.
struct ClaimLevelValueSet {
    std::string date_454;  // initial treatment (FB0-70 or GC0-5)
    std::string date_304;  // last seen (EA0-48, else the first line's FB0-48)
    std::string date_453;  // acute manifestation (GC0-12)
    std::string date_452;  // dental appliance placement (FD0-19); dental claims
    std::string date_472;  // dental service date or range (CA0-43/44); dental claims
    std::string date_455;  // last X-ray (GC0-6)
    std::string EW;        // mammography certification number (FA0-31)
    std::string X4;        // laboratory certification number ("X4" reference, else FA0-34)
};

// Writes, right after CLM, the claim's DTP segments, the dental DN1 and DN2,
// PWK and CN1, then the claim's AMT and REF segments, and records
// run.ClaimLevelValues for the claim.
void write_claim_dates_amounts_references(ProfRun& run);

}  // namespace prof
