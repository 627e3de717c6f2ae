// SPDX-License-Identifier: Apache-2.0
// The search for the claim's first service line whose rendering provider is
// forced or differs from the billing (and pay-to) provider, run right after
// the header loops of a claim.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emc/emc_spec.h"
#include "emc/record_builder.h"
#include "platform/clock.h"
#include "prof/run_context.h"
#include "tests/support/test_files.h"

namespace {

namespace rt = emc::rt;

// File and batch headers of a 004010 professional file; the billing provider
// "NORTH CLINIC" with NPI 1234567893, an optional pay-to provider.
std::string headers(bool with_pay_to) {
    std::string text =
        "AA0\n  19 = 00301\n  50 = 004010\n"
        "BA0\n  3 = 100\n  49 = 1234567893\n  57 = \"NORTH CLINIC\"\n"
        "BA1\n  36 = \"1 MAIN ST\"\n  38 = TOWN\n  10 = NY\n  11 = 10001\n";
    if (with_pay_to) text += "  20 = \"NORTH PAY\"\n  35 = 9999999995\n  39 = \"PO BOX 1\"\n  41 = TOWN\n";
    return text + "CA0\n  3 = PAT01\nDA0\n  2 = 01\n  4 = P\n  17 = 18\n";
}

// One service line and its rendering provider (organisation name and NPI;
// empty name: no rendering provider).
struct Line {
    std::string name;
    std::string npi;
    bool forced = false;
};

std::string lines_text(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) {
        text += "FA0\n  5 = 20261201\n  9 = 99213\n";
        if (!line.npi.empty()) text += "  82 = " + line.npi + "\n";
        if (line.forced) text += "  81 = Y\n";
        text += "FB1\n";
        if (!line.name.empty()) text += "  35 = \"" + line.name + "\"\n";
    }
    return text;
}

class DiscreteRendering : public ::testing::Test {
protected:
    // Reads the claim, writes the header loops as the driver does, then runs
    // the search. Returns the chosen line (1, 2, ...) or 0.
    int search(bool with_pay_to, const std::vector<Line>& lines) {
        spec_.load_text(testsupport::read_file(std::string(SOURCE_DATA_DIR) + "/emcsp301.dat"));
        input_.str(emc::build_trans_dat(spec_, headers(with_pay_to) + lines_text(lines)).bytes);
        run_ = std::make_unique<prof::ProfRun>(input_, output_, spec_, x12out::Delimiters{}, clock_);
        EXPECT_EQ(run_->emc.read_EMC_claim(run_->input), 0);
        run_->version.ImplementationReference = "004010X098";
        prof::HL_2000A(*run_);
        prof::NM1_2010AA(*run_, prof::kEmit);
        prof::N3_2010AA(*run_, prof::kEmit);
        prof::N4_2010AA(*run_, prof::kEmit);
        prof::prerender_pay_to(*run_);
        prof::NM1_2010AB(*run_, prof::kEmit);
        prof::FindFirstDiscreteRendering(*run_);

        EXPECT_TRUE(run_->seg.SegmentBuffer.empty());
        const auto& st = run_->billing;
        if (!st.discrete_rendering_found) {
            EXPECT_EQ(st.discrete_rendering_line, 0);
            return 0;
        }
        // The FA0 cursor stays on the chosen line.
        EXPECT_EQ(run_->emc.current(rt::FA0), st.discrete_rendering_line);
        int n = 1;
        for (int r = run_->emc.first(rt::FA0); r != 0; r = run_->emc.next_of(r), ++n) {
            if (r == st.discrete_rendering_line) return n;
        }
        ADD_FAILURE() << "chosen record is no FA0";
        return -1;
    }

    emc::EmcSpec spec_{emc::Dialect::Professional};
    std::istringstream input_;
    std::ostringstream output_;
    platform::FixedClock clock_{2026, 12, 16, 10, 30};
    std::unique_ptr<prof::ProfRun> run_;
};

const Line kBilling{"NORTH CLINIC", "1234567893"};
const Line kPayTo{"NORTH PAY", "9999999995"};
const Line kOther{"SOUTH GROUP", "1111111112"};
const Line kNone{"", ""};

TEST_F(DiscreteRendering, ChoosesTheFirstLineThatSaysSomethingNew) {
    // No Rendering: every line repeats the billing provider or names none.
    EXPECT_EQ(search(false, {kBilling, kNone, kBilling}), 0);
    // Render not Billing.
    EXPECT_EQ(search(false, {kBilling, kNone, kOther, kOther}), 3);
    // Without a pay-to loop a line naming the pay-to provider is new.
    EXPECT_EQ(search(false, {kBilling, kPayTo}), 2);
    // Render not B & P: lines repeating either provider are passed over.
    EXPECT_EQ(search(true, {kPayTo, kBilling, kOther}), 3);
    EXPECT_EQ(search(true, {kPayTo, kBilling}), 0);
    // Render Forced: FA0-81 "Y" chooses a line that repeats the billing provider.
    EXPECT_EQ(search(false, {kBilling, Line{"NORTH CLINIC", "1234567893", true}, kOther}), 2);
}

}  // namespace
