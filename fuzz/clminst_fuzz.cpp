// Fuzz target: the whole institutional conversion over an arbitrary TRANS.DAT
// with the real record specification: the header checks, the record reader
// and every loop writer. A fatal input error is an expected outcome; a crash,
// a sanitizer report, a hang or an overlong segment is a finding.
//
// The record specification is read once per process: parsing its lines
// for every input would cost far more than most conversions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "emc/emc_spec.h"
#include "emc/fatal_error.h"
#include "platform/clock.h"
#include "inst/driver.h"

namespace {

const emc::EmcSpec& Spec60() {
    static const emc::EmcSpec spec =
        emc::load_spec_file(emc::Dialect::Institutional, "60", {CLAIMS_SOURCE_DATA_DIR});
    return spec;
}

emc::EmcSpec SpecFor(const std::string& version) {
    if (version == "60") return Spec60();
    // Any other version is looked for as clminst does (normally in vain).
    return emc::load_spec_file(emc::Dialect::Institutional, version, {CLAIMS_SOURCE_DATA_DIR});
}

}  // namespace

// A small quarantine: freed memory comes back soon instead of every
// execution touching fresh pages (with the default 256 MB most of the time
// went into page faults). Use after free within the last 16 MB of frees is
// still found.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Spec60();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const platform::FixedClock clock(2026, 12, 16, 10, 30);
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream output;
    try {
        inst::convert_stream(input, output, SpecFor, clock);
    } catch (const emc::FatalError&) {
        // TRANS.DAT rejected with its message and exit code: fine.
    }
    // Every segment fits the institutional segment buffer. The segment
    // terminator is the last character of the fixed-length ISA.
    const std::string text = output.str();
    if (text.empty()) return 0;
    if (text.size() < 106 || text.compare(0, 3, "ISA") != 0) std::abort();
    const char terminator = text[105];
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == terminator || i + 1 == text.size()) {
            if (i - start > 3100) std::abort();
            start = i + 1;
        }
    }
    return 0;
}
