// Provider segments of the 837 Institutional: the provider NM1 used by the
// claim providers (2310), the other subscriber and payer (2330A, 2330B) and
// the line providers (2420); the service facility loop of 2310.
#pragma once

#include <string>

#include "emc/code_lists.h"

namespace inst {

struct InstRun;

// A claim provider as its 2310 loop wrote it: name, first name, primary
// identifier and qualifier, and the identifier of its first secondary REF.
// All empty when the claim did not write that provider.
struct RememberedProvider {
    emc::ProviderRecord record;
    std::string secondary_identifier;

    void clear() { *this = RememberedProvider{}; }
};

struct ClaimProvidersState {
    // The claim providers the line providers of 2420 are compared with;
    // cleared at the start of each claim's provider loops.
    RememberedProvider attending;
    RememberedProvider operating;
    RememberedProvider other_operating;
    RememberedProvider rendering;
    RememberedProvider referring;
};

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
