// The import file: one delimited line per claim status response, the fields
// chosen by the import field specification ANSI277.IMP.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace status {

struct StatusRun;

// One data line of ANSI277.IMP.
struct TImportFieldsTableEntry {
    std::string Caption;
    std::string Loops;
    std::string References;
    std::int32_t StatusIndex = -1;
};

using TImportSpecification = std::vector<TImportFieldsTableEntry>;

// Reads ANSI277.IMP from the working directory into run.ImportSpecification;
// false when it is missing or unreadable or an occurrence prefix is not a
// number.
bool LoadImportSpecification(StatusRun& run);

// Writes one import line per claim status response of the open input into
// `output`. Returns 0, or a failure code (12, 14, or the reader's 20, 24, 28)
// with PendingMessage set.
int WriteImportFile(StatusRun& run, std::ostream& output);

}  // namespace status
