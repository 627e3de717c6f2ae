// SPDX-License-Identifier: Apache-2.0
// Loop 2310 of the 837 Institutional: the claim providers (attending,
// operating, other, other operating, rendering, referring) from the 80 names
// and 81 identifiers, and the service facility between rendering and
// referring.
#pragma once

namespace inst {

struct InstRun;

// Loop 2310: attending, operating, other / other operating, rendering,
// service facility, referring.
void write_claim_providers(InstRun& run);

}  // namespace inst
