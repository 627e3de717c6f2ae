// SPDX-License-Identifier: Apache-2.0
// A failure that ends a converter run: the exact text for the standard error
// stream and the process exit code. Thrown from deep inside the conversion and
// caught only by main, which flushes what was written and exits.
#pragma once

#include <stdexcept>
#include <string>

namespace emc {

class FatalError : public std::runtime_error {
public:
    FatalError(int exit_code, const std::string& message)
        : std::runtime_error(message), exit_code_(exit_code) {}
    int exit_code() const { return exit_code_; }
    std::string message() const { return what(); }

private:
    int exit_code_;
};

// Exit codes shared by both converters.
namespace exit_code {
inline constexpr int kInvalidInput = 2;
inline constexpr int kInputNotFound = 6;
inline constexpr int kOutputOpenFailed = 8;
inline constexpr int kSpecMissing = 10;
inline constexpr int kUnsupportedRecordType = 12;
inline constexpr int kSpecCloseFailed = 14;
inline constexpr int kClaimTableOverflow = 16;
inline constexpr int kLineTooLong = 18;
inline constexpr int kBlankRecordId = 20;
inline constexpr int kMissingFileTrailer = 22;
inline constexpr int kDamagedInput = 24;
inline constexpr int kInvalidValue = 26;
inline constexpr int kUnusableDelimiters = 28;
inline constexpr int kConversionRunning = 30;
inline constexpr int kTableAllocation = 32;
inline constexpr int kRecordBufferAllocation = 33;
inline constexpr int kSegmentTooLong = 34;
}  // namespace exit_code

}  // namespace emc
