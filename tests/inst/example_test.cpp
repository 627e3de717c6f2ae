// SPDX-License-Identifier: Apache-2.0
// The bundled institutional example: examples/institutional/TRANS.DAT is what
// its description builds, and it converts to the expected interchange of two
// claims, which passes the structure check and every implementation-guide
// check.
#include <string>

#include <gtest/gtest.h>

#include "tests/inst/inst_fixture.h"
#include "tests/support/test_files.h"
#include "tests/support/x12_guide.h"

namespace {

const std::string kExample = std::string(EXAMPLES_DIR) + "/institutional/";

TEST(Example, TransDatIsBuiltFromItsDescription) {
    EXPECT_EQ(testsupport::read_file(kExample + "TRANS.DAT"),
              insttest::trans_dat(testsupport::read_file(kExample + "trans.txt")));
}

TEST(Example, ConvertsToTheExpectedInterchange) {
    insttest::Conversion c = insttest::convert_bytes(testsupport::read_file(kExample + "TRANS.DAT"));
    ASSERT_EQ(c.exit_code, 0) << c.error_message;
    EXPECT_EQ(insttest::structure_problems(c.output), "");
    // Its input is complete: every guide rule holds, nine-digit ZIP codes included.
    EXPECT_TRUE(testsupport::X12GuideOk(c.output));
    EXPECT_EQ(insttest::segments_per_line(c.output),
              insttest::segments_per_line(insttest::strip_line_ends(insttest::test_data("example.837"))));
}

}  // namespace
