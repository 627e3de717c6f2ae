// SPDX-License-Identifier: Apache-2.0
#include "tests/inst/inst_fixture.h"

#include <sstream>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

#include "emc/emc_spec.h"
#include "emc/fatal_error.h"
#include "emc/record_builder.h"
#include "inst/driver.h"
#include "platform/clock.h"
#include "tests/support/test_files.h"

namespace insttest {

namespace {

// Turns readable record descriptions into TRANS.DAT bytes, runs them through the institutional
// converter inside the test process and hands back what came out. A description passes through
// placeholder filling and the record builder into a private directory, and the result is read back
// from there. A second path works on string streams instead, reading one claim and letting the
// caller's function write from it. Both paths run at the same fixed moment, so dates and times in
// expected files stay stable.
const emc::EmcSpec& institutional_spec() {
    static const emc::EmcSpec spec = [] {
        emc::EmcSpec s(emc::Dialect::Institutional);
        s.load_text(testsupport::read_file(std::string(SOURCE_DATA_DIR) + "/emcspc60.dat"));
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
    // Only a FatalError becomes a result; another exception type passes on to the caller.
    try {
        result.exit_code = inst::convert_institutional(dir.path(), {dir.path(), SOURCE_DATA_DIR}, clock);
    } catch (const emc::FatalError& failure) {
        result.exit_code = failure.exit_code();
        result.error_message = failure.what();
    }
    // Checked after a fatal error too, so output already on disk is still returned; without the
    // file, output stays empty.
    if (std::filesystem::exists(dir / "ANSI837.DAT")) {
        result.output = testsupport::read_file(dir / "ANSI837.DAT");
    }
    return result;
}

// A description the record builder warns about (a value cut to its field,
// a record over the line limit) is not the input the test means.
std::string trans_dat(const std::string& description) {
    emc::TransDatFile file = emc::build_trans_dat(institutional_spec(), description);
    for (const std::string& warning : file.warnings) ADD_FAILURE() << "record builder: " << warning;
    // A member of a local is not moved implicitly on return, so without std::move the bytes would
    // be copied.
    return std::move(file.bytes);
}

Conversion convert_description(const std::string& description) {
    return convert_bytes(trans_dat(description));
}

std::string test_data(const std::string& name) {
    return testsupport::read_file(std::string(TEST_DATA_DIR) + "/" + name);
}

std::string fill(std::string description,
                 const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values) {
        std::string placeholder = "{" + name + "}";
        std::size_t at = description.find(placeholder);
        if (at == std::string::npos) throw std::runtime_error(placeholder + " missing in the description");
        // The search resumes behind the inserted value: "{VERSION}" at 10 filled with "004010"
        // continues at 16. A value containing its own placeholder therefore cannot loop forever.
        for (; at != std::string::npos; at = description.find(placeholder, at + value.size())) {
            description.replace(at, placeholder.size(), value);
        }
    }
    return description;
}

void expect_converted(const std::string& name, const std::string& version, const std::string& expected,
                      const std::function<std::string(const std::string& x12)>& select) {
    Conversion result = convert_description(fill(test_data(name + ".txt"), {{"VERSION", version}}));
    // ASSERT_EQ leaves only this function; the calling test goes on.
    ASSERT_EQ(result.exit_code, 0) << result.error_message;
    EXPECT_EQ(structure_problems(result.output), "") << segments_per_line(result.output);
    EXPECT_EQ(strip_line_ends(select(result.output)), strip_line_ends(test_data(expected))) << segments_per_line(result.output);
}

std::string written(const std::string& records, bool is5010, const std::function<void(inst::InstRun&)>& write) {
    static const emc::EmcSpec spec = [] {
        emc::EmcSpec s(emc::Dialect::Institutional);
        s.load_text(testsupport::read_file(std::string(SOURCE_DATA_DIR) + "/emcspc60.dat"));
        return s;
    }();
    std::istringstream input(emc::build_trans_dat(spec, "01\n  27 = 060\n" + records).bytes);
    std::ostringstream output;
    platform::FixedClock clock(kYear, kMonth, kDay, kHour, kMinute);
    inst::InstRun run(input, output, spec, x12out::Delimiters{}, clock);
    // The claim must be read before field 20-28 is fetched below. EXPECT_EQ is used because
    // ASSERT_EQ needs a function returning void.
    EXPECT_EQ(run.emc.read_EMC_claim(input), 0);
    run.version.Is5010 = is5010;
    const std::string kind = run.field(emc::it(20), 28);
    run.ClaimKind = kind.empty() ? '\0' : kind[0];
    write(run);
    return output.str();
}

}  // namespace insttest
