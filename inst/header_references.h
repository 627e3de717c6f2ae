// SPDX-License-Identifier: Apache-2.0
// The references the institutional driver chooses itself for the billing
// provider (2010AA), the payer (2010BB) and the patient (2010CA): sources and
// qualifiers passed to the REF writers.
#pragma once

namespace inst {

struct InstRun;

// 2010AA references, after its N4.
void write_billing_provider_references(InstRun& run);
// The payer identifiers of pairs B and C of the current 30 ("2U", "EI",
// "FY", "NF", "TJ"; 004010 writes "EI" as "TJ", 005010 "TJ" as "EI"), in
// 2010BB and again for each other payer in 2330B.
void write_payer_identifier_references(InstRun& run);
// 2010BB references, after its N4.
void write_payer_references(InstRun& run);
// 2010CA patient reference (005010 with another addenda only).
void write_patient_reference(InstRun& run);

}  // namespace inst
