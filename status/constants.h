// SPDX-License-Identifier: Apache-2.0
// Fixed names, limits, result codes and exit codes of stsrept.
#pragma once

#include <cstdint>

namespace status {

// Files in the working directory.
inline constexpr const char* kErrorReportFileName = "ANSI277.ERR";
inline constexpr const char* kImportSpecificationFileName = "ANSI277.IMP";

// Command-line switches (compared exactly, case-sensitive).
inline constexpr const char* kSwitchErrorsOnly = "/ERR_ONLY";
inline constexpr const char* kSwitchImport = "/IMPORT";
inline constexpr const char* kSwitchDirOne = "/DIR_ONE";
inline constexpr const char* kSwitchDirAll = "/DIR_ALL";

// Caption of the usage message.
inline constexpr const char* kMessageCaption = "Stsrept Message";

// Reader limits: the identifier and 12 data elements; 256 characters per element.
inline constexpr int kMaxSegmentFields = 13;
inline constexpr int kSegmentTexts = 14;  // positions 0-13
inline constexpr int kMaxElementCharacters = 256;
// The fixed length of an ISA header, separators included.
inline constexpr int kIsaLength = 106;

// Result codes of the reader and of the writers' operations.
namespace result {
inline constexpr int kSuccess = 0;
inline constexpr int kInvalidHeader = 12;
inline constexpr int kFieldCountOverflow = 20;
inline constexpr int kCharacterCountOverflow = 24;
inline constexpr int kEndedPrematurely = 28;
}  // namespace result

// Results of the loop recogniser; the reader's 20, 24 and 28 pass through.
inline constexpr int UnitLoaded = 0;
inline constexpr int TransactionEnded = 1;
inline constexpr int ResumedAfterError = 2;
inline constexpr int StructureFailed = 4;

// Process exit codes.
namespace exit_code {
inline constexpr int kSuccess = 0;
inline constexpr int kCodeTablesFailed = 2;
inline constexpr int kUsage = 4;
inline constexpr int kInputNotFound = 8;
// The output file cannot be created or written, or it names the input.
inline constexpr int kOutputFailed = 8;
inline constexpr int kInvalidInput = 12;
inline constexpr int kRecoveryAttempted = 14;
inline constexpr int kErrorReportNotCreated = 16;
inline constexpr int kFieldCountOverflow = 20;
inline constexpr int kCharacterCountOverflow = 24;
inline constexpr int kEndedPrematurely = 28;
inline constexpr int kImportSpecificationFailed = 30;
}  // namespace exit_code

// Values of TransactionKind.
namespace transaction_kind {
inline constexpr int kUnclassified = 0;
inline constexpr int kStatusResponse = 1;
inline constexpr int kAcknowledgement = 2;
inline constexpr int kNotification = 3;
inline constexpr int kRequest = 4;
}  // namespace transaction_kind

// Values of ResponseLevel.
namespace response_level {
inline constexpr int kTransmission = 0;     // 2200A
inline constexpr int kReceiver = 1;         // 2200B
inline constexpr int kProvider = 2;         // 2200C
inline constexpr int kSubscriberClaim = 3;  // 2200D
inline constexpr int kDependentClaim = 4;   // 2200E
inline constexpr int kSubscriberLine = 5;   // 2220D
inline constexpr int kDependentLine = 6;    // 2220E
}  // namespace response_level

}  // namespace status
