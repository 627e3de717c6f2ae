// SPDX-License-Identifier: Apache-2.0
#include "tests/prof/conversion_fixture.h"

#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

#include "emc/emc_spec.h"
#include "emc/fatal_error.h"
#include "emc/record_builder.h"
#include "platform/clock.h"
#include "prof/driver.h"
#include "tests/support/test_files.h"
#include "tests/support/x12_structure.h"

namespace proftest {

namespace {

// Turns a record description or raw TRANS.DAT bytes into X12 output inside the test process and
// compares chosen segments with stored files. A description becomes bytes in trans_dat, and
// convert_bytes runs the converter on them and gathers exit code, error text and output. The
// comparing helpers at the end build on that path. The field layout is parsed at the first
// description and shared by every later one in the process.
const emc::EmcSpec& professional_spec() {
    static const emc::EmcSpec spec = [] {
        emc::EmcSpec s(emc::Dialect::Professional);
        s.load_text(testsupport::read_file(std::string(SOURCE_DATA_DIR) + "/emcsp301.dat"));
        return s;
    }();
    return spec;
}

}  // namespace

Conversion convert_bytes(const std::string& trans_dat) {
    testsupport::TempDir dir;
    testsupport::write_file(dir / "TRANS.DAT", trans_dat);
    platform::FixedClock clock(kYear, kMonth, kDay, kHour, kMinute);
    Conversion result;
    try {
        result.exit_code = prof::convert_professional(dir.path(), {dir.path(), SOURCE_DATA_DIR}, clock);
    } catch (const emc::FatalError& failure) {
        result.exit_code = failure.exit_code();
        result.error_message = failure.what();
    }
    // Runs after a fatal error too, so a partly written file shows up in the result. A missing
    // file leaves output empty, the same as an empty file.
    if (std::filesystem::exists(dir / "ANSI837.DAT")) {
        result.output = testsupport::read_file(dir / "ANSI837.DAT");
    }
    return result;
}

// A description the record builder warns about (a value cut to its field,
// a record over the line limit) is not the input the test means.
std::string trans_dat(const std::string& description) {
    emc::TransDatFile file = emc::build_trans_dat(professional_spec(), description);
    for (const std::string& warning : file.warnings) ADD_FAILURE() << "record builder: " << warning;
    return std::move(file.bytes);
}

Conversion convert_description(const std::string& description) {
    return convert_bytes(trans_dat(description));
}

std::string test_data(const std::string& name) {
    return testsupport::read_file(std::string(TEST_DATA_DIR) + "/" + name);
}

std::string with_header(const std::string& header_file, const std::string& version, bool dental,
                        const std::string& claims) {
    std::string header = test_data(header_file);
    // Replaces the first occurrence only, and throws when there is none, so a header lacking the
    // placeholder cannot quietly test the wrong version.
    auto fill = [&header](const std::string& placeholder, const std::string& value) {
        std::size_t at = header.find(placeholder);
        if (at == std::string::npos) throw std::runtime_error(placeholder + " missing in the header");
        header.replace(at, placeholder.size(), value);
    };
    fill("{VERSION}", version);
    fill("{BATCH_TYPE}", dental ? "200" : "100");
    return header + claims;
}

std::string loop_2300_segments(const std::string& x12,
                               const std::function<bool(const std::string& segment)>& keep) {
    std::string out;
    bool in_claim = false;
    for (const std::string& segment : split_segments(x12)) {
        std::string id = segment_id(segment);
        // The flag is set before keep is asked, so CLM itself is offered, while a closing segment
        // is not. For CLM, DTP, NM1, REF, LX, DTP only the first two reach keep.
        if (id == "CLM") in_claim = true;
        if (id == "NM1" || id == "SBR" || id == "LX" || id == "HL" || id == "SE") in_claim = false;
        if (in_claim && keep(segment)) out += segment + "~\n";
    }
    return out;
}

void expect_converted_segments(const std::string& header_file, const std::string& version, bool dental,
                               const std::string& claims_file, const std::string& expected_file,
                               const std::function<std::string(const std::string& x12)>& select) {
    Conversion result = convert_description(with_header(header_file, version, dental, test_data(claims_file)));
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(result.exit_code, 0) << result.error_message;
    EXPECT_EQ(structure_problems(result.output), "") << segments_per_line(result.output);
    EXPECT_EQ(select(result.output), test_data(expected_file)) << segments_per_line(result.output);
}

void expect_data_case(const DataCase& c, const std::string& header_file,
                      const std::function<std::string(const std::string& x12)>& select) {
    const std::string name = c.name;
    expect_converted_segments(header_file, c.version, c.dental, name + ".txt", name + ".837", select);
}

}  // namespace proftest
