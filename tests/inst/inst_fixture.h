// SPDX-License-Identifier: Apache-2.0
// End-to-end conversion for the clminst tests: a TRANS.DAT built field by
// field from a readable record description with data/emcspc60.dat, converted
// in a private directory at a fixed moment, the whole ANSI837.DAT returned.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "inst/run_context.h"
#include "tests/support/x12_text.h"

namespace insttest {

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

// The TRANS.DAT bytes of a description (format of emc/record_builder.h).
std::string trans_dat(const std::string& description);
// Converts TRANS.DAT bytes as given, in-process.
Conversion convert_bytes(const std::string& trans_dat);
// Builds TRANS.DAT from the description and converts it.
Conversion convert_description(const std::string& description);

// One claim of a description (records after the file header) read into a
// run of the given version (the claim kind taken from 20-28, as a run does);
// what `write` writes is returned.
std::string written(const std::string& records, bool is5010, const std::function<void(inst::InstRun&)>& write);

// Reads tests/inst/data/<name> (descriptions and expected outputs).
std::string test_data(const std::string& name);

// A description with every "{NAME}" placeholder of `values` filled in
// (throws when a placeholder is missing).
std::string fill(std::string description,
                 const std::vector<std::pair<std::string, std::string>>& values);

// Converts the description tests/inst/data/<name>.txt with "{VERSION}"
// (01-42) filled in and expects exit code 0, a sound structure and
// select(output) equal to tests/inst/data/<expected>, both compared without
// line ends.
void expect_converted(const std::string& name, const std::string& version, const std::string& expected,
                      const std::function<std::string(const std::string& x12)>& select);

// The whole interchange one segment per line (for expected files).
inline std::string whole(const std::string& x12) { return segments_per_line(x12); }

}  // namespace insttest
