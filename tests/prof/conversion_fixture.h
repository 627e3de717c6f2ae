// SPDX-License-Identifier: Apache-2.0
// End-to-end conversion for the clmprof tests: a TRANS.DAT built field by
// field from a readable record description with data/emcsp301.dat, converted
// in a private directory at a fixed moment, the whole ANSI837.DAT returned.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/x12_text.h"

namespace proftest {

using testsupport::segment_id;
using testsupport::segments_per_line;
using testsupport::split_segments;
using testsupport::strip_line_ends;
using testsupport::structure_problems;

// The fixed moment of every test conversion: 2026-12-16 10:30 local time.
inline constexpr int kYear = 2026, kMonth = 12, kDay = 16, kHour = 10, kMinute = 30;

struct Conversion {
    int exit_code = 0;          // 0, or the fatal error's exit code
    std::string error_message;  // what would go to standard error
    std::string output;         // the whole ANSI837.DAT
};

// Builds TRANS.DAT from the description (format of emc/record_builder.h) and
// converts it in-process.
Conversion convert_description(const std::string& description);

// The TRANS.DAT bytes of a description (CR LF line ends).
std::string trans_dat(const std::string& description);

// Converts TRANS.DAT bytes as given.
Conversion convert_bytes(const std::string& trans_dat);

// Reads tests/prof/data/<name> (descriptions and expected outputs).
std::string test_data(const std::string& name);

// A shared header description tests/prof/data/<header_file> with its
// "{VERSION}" (AA0-50) and "{BATCH_TYPE}" (BA0-3: "200" dental, "100"
// professional) filled in, followed by the claims.
std::string with_header(const std::string& header_file, const std::string& version, bool dental,
                        const std::string& claims);

// The segments of every claim's loop 2300 (CLM included) that `keep`
// accepts, one per line ("~\n" after each). Loop 2300 ends at the first NM1
// (2310), SBR (2320), LX (2400), HL or SE.
std::string loop_2300_segments(const std::string& x12,
                               const std::function<bool(const std::string& segment)>& keep);

// Converts tests/prof/data/<claims_file> behind the shared header
// <header_file> (see with_header) and expects exit code 0, a sound structure
// and select(output) equal to tests/prof/data/<expected_file>.
void expect_converted_segments(const std::string& header_file, const std::string& version, bool dental,
                               const std::string& claims_file, const std::string& expected_file,
                               const std::function<std::string(const std::string& x12)>& select);

// A case of a loop's end-to-end table: tests/prof/data/<name>.txt holds its
// claims and <name>.837 the segments expected of them.
struct DataCase {
    const char* name;
    const char* version;  // AA0-50
    bool dental;
};
inline void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

// The test name of a table case: its name.
struct DataCaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

// expect_converted_segments for a DataCase.
void expect_data_case(const DataCase& c, const std::string& header_file,
                      const std::function<std::string(const std::string& x12)>& select);

}  // namespace proftest
