// SPDX-License-Identifier: Apache-2.0
#include "tests/support/x12_structure.h"

namespace testsupport {

::testing::AssertionResult X12StructureOk(std::string_view text) {
    // The checker's list alone decides: empty passes, and otherwise the failure message carries
    // every problem on its own line.
    std::vector<std::string> problems = check_x12_structure(text);
    if (problems.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "X12 structure problems:\n" << format_problems(problems);
}

}  // namespace testsupport
