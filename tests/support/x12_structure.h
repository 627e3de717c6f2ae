// SPDX-License-Identifier: Apache-2.0
// A structure checker for X12 interchanges, for tests of any writer: the
// checks of x12_structure_check.h as a GoogleTest assertion.
#pragma once

#include <string_view>

#include <gtest/gtest.h>

#include "tests/support/x12_structure_check.h"

namespace testsupport {

// For EXPECT_TRUE(testsupport::X12StructureOk(text)): fails with the list of
// problems.
::testing::AssertionResult X12StructureOk(std::string_view text);

}  // namespace testsupport
