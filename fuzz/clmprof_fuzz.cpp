// Fuzz target: the whole professional conversion over an arbitrary TRANS.DAT
// with the real record specification: the header checks, the record reader
// and every loop writer. A fatal input error is an expected outcome; a crash,
// a sanitizer report, a hang or an overlong segment is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "emc/fatal_error.h"
#include "platform/clock.h"
#include "prof/driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const platform::FixedClock clock(2026, 12, 16, 10, 30);
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream output;
    try {
        prof::convert_stream(input, output, {CLAIMS_SOURCE_DATA_DIR}, clock);
    } catch (const emc::FatalError&) {
        // TRANS.DAT rejected with its message and exit code: fine.
    }
    // Every segment fits the professional segment buffer. The segment
    // terminator is the last character of the fixed-length ISA.
    const std::string text = output.str();
    if (text.empty()) return 0;
    if (text.size() < 106 || text.compare(0, 3, "ISA") != 0) std::abort();
    const char terminator = text[105];
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == terminator || i + 1 == text.size()) {
            if (i - start > 1100) std::abort();
            start = i + 1;
        }
    }
    return 0;
}
