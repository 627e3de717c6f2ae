// The claim-level content the institutional driver chooses itself: the
// sources and qualifiers of the billing provider, payer and patient
// references, the claim dates, amounts, references, code lists and
// quantities, the claim providers of loop 2310 and the sequence of each other
// payer's 2320/2330 loops, passed to the generic writers in writing order.
#pragma once

namespace inst {

struct InstRun;

// 2010AA references, after its N4.
void write_billing_provider_references(InstRun& run);
// 2010BB references, after its N4.
void write_payer_references(InstRun& run);
// 2010CA patient reference (005010 with another addenda only).
void write_patient_reference(InstRun& run);
// DTP 096, 434 and 435, right after CLM.
void write_claim_dates(InstRun& run);
// AMT C5 (004010), F3, F5 (004010).
void write_claim_amounts(InstRun& run);
// REF D9, F8, LX, 4N, G4, G1/9F, LU (004010), EA, P4.
void write_claim_references(InstRun& run);
// HI for every code list qualifier in order.
void write_claim_codes(InstRun& run);
// QTY CA, NA, CD, LA (004010).
void write_claim_quantities(InstRun& run);
// Loop 2310: attending, operating, other / other operating, rendering,
// service facility, referring.
void write_claim_providers(InstRun& run);
// Loops 2320 and 2330 of the current (non-primary) payer record.
void write_other_payer(InstRun& run);

}  // namespace inst
