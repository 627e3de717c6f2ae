// SPDX-License-Identifier: Apache-2.0
// What the two converter fuzz targets share: the record specification of the
// source tree loaded once per process, one conversion of an arbitrary
// TRANS.DAT at a fixed moment, and the checks of what it wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "emc/claim_table.h"
#include "emc/emc_spec.h"
#include "emc/fatal_error.h"
#include "platform/clock.h"
#include "tests/support/x12_structure_check.h"

namespace fuzzing {

// The specification of `version` from the source tree, read here once; any
// other version is looked for as the converter does (normally in vain).
inline emc::SpecSource cached_spec(emc::Dialect dialect, const std::string& version) {
    auto spec = std::make_shared<const emc::EmcSpec>(
        emc::load_spec_file(dialect, version, {CLAIMS_SOURCE_DATA_DIR}));
    return [dialect, version, spec](const std::string& wanted) {
        if (wanted == version) return *spec;
        return emc::load_spec_file(dialect, wanted, {CLAIMS_SOURCE_DATA_DIR});
    };
}

// Converts the input with convert(input, output, clock, feed_after). A fatal input error
// is an expected outcome (a segment too long for the segment buffer among
// them: the run ends rather than cut it). What was written must be sound X12
// for the structure checker of the tests: every segment ends with the
// terminator and begins with a known identifier; a completed run closes
// every ST, GS and ISA with counts that agree, and a failed run leaves whole
// segments without the trailers it did not reach. Anything else aborts.
//
// Inputs are far below the megabyte after which a converter hands the
// reading to its line feed: every input of odd length is read by
// the feed from the first claim group on, so that the feed's line ends,
// blanked delimiters and overlong lines are fuzzed as well.
template <class Convert>
int fuzz_conversion(const std::uint8_t* data, std::size_t size, Convert convert) {
    static const platform::FixedClock clock(2026, 12, 16, 10, 30);
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream output;
    const std::size_t feed_after = size % 2 == 1 ? 0 : emc::ClaimTable::kFeedAfter;
    bool failed = false;
    try {
        convert(input, output, clock, feed_after);
    } catch (const emc::FatalError&) {
        // TRANS.DAT rejected with its message and exit code: fine.
        failed = true;
    }
    const std::string text = output.str();
    if (text.empty()) return 0;
    for (const std::string& problem : testsupport::check_x12_structure(text)) {
        if (failed && problem.starts_with("end of text: ")) continue;
        std::fprintf(stderr, "X12 structure problem: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

}  // namespace fuzzing
