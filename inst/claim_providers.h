// Provider segments of the 837 Institutional: the provider NM1 used by the
// claim providers (2310), the other subscriber and payer (2330A, 2330B) and
// the line providers (2420); the service facility loop of 2310.
#pragma once

#include <string>

namespace inst {

struct InstRun;

struct ClaimProvidersState {};

// NM1 of a provider, minimum length 10; returns whether it was written.
bool NM1_PROVIDER(InstRun& run, const std::string& entity_code, const std::string& entity_type,
                  const std::string& last_name, const std::string& first_name,
                  const std::string& middle_name, const std::string& suffix,
                  const std::string& qualifier, const std::string& identifier);
// Returns whether the service facility loop is written.
bool NM1_SERVICE_FACILITY(InstRun& run);
void N3_SERVICE_FACILITY(InstRun& run);
void N4_SERVICE_FACILITY(InstRun& run);
void REF_SERVICE_FACILITY(InstRun& run);

}  // namespace inst
