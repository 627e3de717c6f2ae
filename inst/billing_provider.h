// SPDX-License-Identifier: Apache-2.0
// Loops 2000A, 2010AA (billing provider) and 2010AB (pay-to provider) of the
// 837 Institutional, from the batch header 10 and the provider names and
// addresses of 11. The billing provider as written is remembered for the
// pay-to test and the service facility test.
#pragma once

#include <string>

namespace inst {

struct InstRun;

struct BillingProviderState {
    // The billing provider as its 2010AA loop read it.
    std::string name;                 // 11-2 as read
    std::string primary_identifier;   // 10-53; 004010 without it 10-35; else empty
    std::string line1, line2;         // 11-3, 11-4 as read
    std::string city, state;          // 11-5, 10-15 as read
    std::string postal_code;          // 10-16 after the postal code rule
    // The identifier the pay-to NM1 of the current billing loop wrote.
    std::string pay_to_identifier;
    unsigned long billing_hl = 0;     // HL01 of the 2000A level
};

void HL_2000A(InstRun& run);
// PRV with provider code, reference qualifier and taxonomy; nothing without
// a taxonomy code. Also the attending provider's PRV.
void PRV_PROVIDER(InstRun& run, const std::string& provider_code, const std::string& qualifier,
                  const std::string& taxonomy);
void NM1_2010AA(InstRun& run);
void N3_2010AA(InstRun& run);
void N4_2010AA(InstRun& run);
// REF with a qualifier and the 10 field `field_number` (cut-and-trim 30 / 50),
// when the qualifier is not a primary identifier qualifier and the field is
// not empty.
void REF_2010AA(InstRun& run, const std::string& qualifier, int field_number);
void PER_2010AA(InstRun& run);
// Returns whether the pay-to loop is written (its NM1 was).
bool NM1_2010AB(InstRun& run);
void N3_2010AB(InstRun& run);
void N4_2010AB(InstRun& run);
void REF_2010AB(InstRun& run);

}  // namespace inst
