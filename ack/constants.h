// SPDX-License-Identifier: Apache-2.0
// Fixed names, switches and exit codes of ackrept.
#pragma once

namespace ack {

// Command-line switches (compared exactly, case-sensitive).
inline constexpr const char* kSwitchErrorsOnly = "/ERR_ONLY";
inline constexpr const char* kSwitchImport = "/IMPORT";
inline constexpr const char* kSwitchDirOne = "/DIR_ONE";
inline constexpr const char* kSwitchDirAll = "/DIR_ALL";
// "/SENT:" followed by the 837 the acknowledgement answers.
inline constexpr const char* kSwitchSent = "/SENT:";

// Caption of a message shown on standard error.
inline constexpr const char* kMessageCaption = "Ackrept Message";

// Most claims named for one segment error (a segment of a subscriber or
// billing provider level belongs to every claim below it).
inline constexpr int kMaxClaimsNamed = 10;

// Process exit codes; 20, 24 and 28 are those of the X12 reader.
namespace exit_code {
inline constexpr int kSuccess = 0;
inline constexpr int kUsage = 4;
// Input or sent file not found or unreadable; output cannot be created or
// written, or names the input.
inline constexpr int kInputNotFound = 8;
inline constexpr int kOutputFailed = 8;
inline constexpr int kInvalidInput = 12;
inline constexpr int kFieldCountOverflow = 20;
inline constexpr int kCharacterCountOverflow = 24;
inline constexpr int kEndedPrematurely = 28;
inline constexpr int kInvalidSentFile = 32;
inline constexpr int kSentFileMismatch = 36;
}  // namespace exit_code

}  // namespace ack
