// SPDX-License-Identifier: Apache-2.0
// The public 277 samples written by others are not kept in this tree: they
// lie in ../shared/samples/277 beside the clone (SHARED_DIR). A test that
// reads one skips when it is missing on a developer's machine; on CI (the
// variable CI set to "true") the samples must be there, and the test fails.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace statustest {

inline const std::filesystem::path kSampleDir = std::filesystem::path(SHARED_DIR) / "samples" / "277";

inline bool OnCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::strcmp(ci, "true") == 0;
}

}  // namespace statustest

// Ends the test when the sample `path` is missing: a failure on CI, a skip
// elsewhere.
#define REQUIRE_SAMPLE(path)                                                                  \
    do {                                                                                      \
        if (!std::filesystem::exists(path)) {                                                 \
            if (statustest::OnCi()) FAIL() << "public sample missing on CI: " << (path);      \
            GTEST_SKIP() << "public sample missing: " << (path);                              \
        }                                                                                     \
    } while (false)
