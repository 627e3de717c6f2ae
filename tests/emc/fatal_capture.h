// SPDX-License-Identifier: Apache-2.0
// Catching the fatal errors of the EMC readers in tests: the error a call
// ends with, and the error reading a whole text of claims ends with.
#pragma once

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "emc/claim_table.h"
#include "emc/fatal_error.h"

namespace emctest {

// The FatalError f throws; a test failure (and an empty error) when it
// throws none.
template <class F>
emc::FatalError fatal_of(F f) {
    try {
        f();
    } catch (const emc::FatalError& e) {
        return e;
    }
    ADD_FAILURE() << "no FatalError thrown";
    return emc::FatalError(0, "");
}

// The FatalError reading every claim of text into table ends with.
inline emc::FatalError read_failure(emc::ClaimTable& table, const std::string& text) {
    return fatal_of([&] {
        std::istringstream in(text);
        while (table.read_EMC_claim(in) == 0) {
        }
    });
}

}  // namespace emctest
