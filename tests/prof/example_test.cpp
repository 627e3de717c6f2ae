// SPDX-License-Identifier: Apache-2.0
// The bundled example converts to a sound interchange of three claims that
// passes every implementation-guide check.
#include <string>

#include <gtest/gtest.h>

#include "tests/prof/conversion_fixture.h"
#include "tests/support/test_files.h"
#include "tests/support/x12_guide.h"

namespace {

TEST(Example, ConvertsToASoundInterchange) {
    const std::string trans = testsupport::read_file(std::string(SOURCE_DATA_DIR) + "/../examples/professional/TRANS.DAT");
    proftest::Conversion c = proftest::convert_bytes(trans);
    ASSERT_EQ(c.exit_code, 0) << c.error_message;
    EXPECT_EQ(proftest::structure_problems(c.output), "");
    // Its input is complete: every guide rule holds, nine-digit ZIP codes included.
    EXPECT_TRUE(testsupport::X12GuideOk(c.output));
    int claims = 0;
    for (const std::string& segment : proftest::split_segments(c.output)) {
        if (proftest::segment_id(segment) == "CLM") ++claims;
    }
    EXPECT_EQ(claims, 3);
    EXPECT_NE(c.output.find("GS*HC*"), std::string::npos);
    EXPECT_NE(c.output.find("*005010X222A1~"), std::string::npos);
}

}  // namespace
