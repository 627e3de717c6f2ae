// SPDX-License-Identifier: Apache-2.0
// What the two converter fuzz targets share: the record specification of the
// source tree loaded once per process, one conversion of an arbitrary
// TRANS.DAT at a fixed moment, and the checks of what it wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "emc/emc_spec.h"
#include "emc/fatal_error.h"
#include "platform/clock.h"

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

// Converts the input with convert(input, output, clock). A fatal input error
// is an expected outcome; anything written must be an interchange whose
// segments all fit the converter's segment buffer (max_segment characters
// with some slack), or the target aborts.
template <class Convert>
int fuzz_conversion(const std::uint8_t* data, std::size_t size, std::size_t max_segment, Convert convert) {
    static const platform::FixedClock clock(2026, 12, 16, 10, 30);
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream output;
    try {
        convert(input, output, clock);
    } catch (const emc::FatalError&) {
        // TRANS.DAT rejected with its message and exit code: fine.
    }
    // The segment terminator is the last character of the fixed-length ISA.
    const std::string text = output.str();
    if (text.empty()) return 0;
    if (text.size() < 106 || text.compare(0, 3, "ISA") != 0) std::abort();
    const char terminator = text[105];
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == terminator || i + 1 == text.size()) {
            if (i - start > max_segment + 76) std::abort();
            start = i + 1;
        }
    }
    return 0;
}

}  // namespace fuzzing
