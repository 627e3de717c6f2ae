// SPDX-License-Identifier: Apache-2.0
// The import file: one delimited line per claim status response, the fields
// chosen by the import field specification ANSI277.IMP.
//
// ANSI277.IMP is read line by line; an empty line or one starting with "!" is
// a comment. A data line has fixed columns (1-based; characters after column
// 119 are ignored):
//
//   1-49    caption (not used in the output)
//   50-69   a loop label ("2100A", "2200D") or several separated by ","
//   70-119  a field reference ("NM103", "REF02*1K") or several separated by
//           ","; "N_" in front ("1_STC01-2") takes the reference from the
//           N-th STC of the claim (0 = the first)
//
// An import line is GS04|GS05|ISA13|GS06|ST02| followed by one value per data
// line, each followed by "|", and CR LF. A "|" inside a value is written as a
// blank so that it cannot shift the later fields.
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

// Builds the specification from the text of such a file; false when an
// occurrence prefix is not a number.
bool ParseImportSpecification(const std::string& text, TImportSpecification& specification);

// The value of one entry for the claim held in the loop records.
std::string ResolveImportValue(const StatusRun& run, const TImportFieldsTableEntry& entry);

// Writes one import line per claim status response of the open input into
// `output`. Returns 0, or a failure code (12, 14, or the reader's 20, 24, 28)
// with PendingMessage set. Throws OutputWriteError when `output` fails to
// take a write.
int WriteImportFile(StatusRun& run, std::ostream& output);

// A value as written into a "|"-delimited line: every "|" becomes a blank.
std::string DelimitedValue(std::string value);

}  // namespace status
