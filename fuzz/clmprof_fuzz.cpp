// SPDX-License-Identifier: Apache-2.0
// Fuzz target: the whole professional conversion over an arbitrary TRANS.DAT
// with the real record specification: the header checks, the record reader
// and every loop writer. A fatal input error is an expected outcome; a crash,
// a sanitizer report, a hang or output the X12 structure checker
// rejects is a finding.
//
// The record specification is read once per process: parsing its lines for
// every input would cost far more than most conversions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/converter_fuzz.h"
#include "prof/driver.h"

namespace {

const emc::SpecSource& specs() {
    static const emc::SpecSource source = fuzzing::cached_spec(emc::Dialect::Professional, "301");
    return source;
}

}  // namespace

// A small quarantine: freed memory comes back soon instead of every
// execution touching fresh pages (with the default 256 MB most of the time
// went into page faults). Use after free within the last 16 MB of frees is
// still found.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    specs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::fuzz_conversion(data, size, [](std::istream& input, std::ostream& output,
                                                     const platform::Clock& clock, std::size_t feed_after) {
        prof::convert_stream(input, output, specs(), clock, feed_after);
    });
}
