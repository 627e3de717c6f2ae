// SPDX-License-Identifier: Apache-2.0
// Building EMC input files: fixed-width record lines from field values by
// number, and whole TRANS.DAT files from a readable description.
//
// Description format (one record per block):
//
//   # comment                     lines whose first non-blank is '#'
//   CA0                           record identifier in column 1 ("20" for an
//                                 institutional record)
//     3 = PATCTL001  # CLM01      field number, operator, value (indented); a
//                                 '#' after a blank starts a comment
//     65 = "DE LA CRUZ"           a value in double quotes keeps its blanks
//                                 and any '#'
//     84 => 100                   '=>' right-aligned, zero-filled
//     2 =< 7                      '=<' left-aligned, blank-padded
//     @245 = 301                  raw bytes at a 0-based offset
//
// With '=' a value is placed by the field's type code: numeric fields (type N
// or a digit) take a numeric value right-aligned and zero-filled, everything
// else is left-aligned and blank-padded. Values longer than their field are
// cut (and reported as a warning).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "emc/emc_spec.h"
#include "emc/record_types.h"

namespace emc {

enum class Align {
    ByType,  // numeric type codes right-align a numeric value, the rest left-aligns
    Left,    // left-aligned, blank-padded
    Right,   // right-aligned, zero-filled
};

// Longest record line (line end not counted) the converters accept.
inline constexpr std::size_t kMaxProfessionalLine = 994;
inline constexpr std::size_t kMaxInstitutionalLine = 995;

// One fixed-width record line of a record type. The line starts as the record
// identifier followed by blanks, as long as the type's described fields reach
// (at least 320 characters professional, 192 institutional).
class RecordBuilder {
public:
    // `spec` must outlive the builder.
    RecordBuilder(const EmcSpec& spec, RecordType type);

    RecordType type() const { return type_; }
    const std::string& identifier() const { return identifier_; }

    // Places `value` in field `field` (1-98), padded to the field length.
    // Returns false when the value was longer than the field and was cut.
    // Throws std::invalid_argument when the type does not describe the field.
    bool set(int field, std::string_view value, Align align = Align::ByType);

    // Writes `bytes` at a 0-based offset, lengthening the line with blanks
    // when needed.
    void set_raw(std::size_t offset, std::string_view bytes);

    // The record text without line end.
    const std::string& line() const { return line_; }

private:
    const EmcSpec& spec_;
    RecordType type_;
    std::string identifier_;
    std::string line_;
};

// Whether a field type code (as stored in FieldSpec: a digit as its value)
// marks a numeric field.
bool is_numeric_type(char type_code);

// A description that cannot be turned into a file.
class DescriptionError : public std::runtime_error {
public:
    DescriptionError(int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

struct TransDatFile {
    std::string bytes;                  // the file, CR LF after every record
    int records = 0;
    std::vector<std::string> warnings;  // "line 12: CA0-3: ..." (values cut and the like)
};

// Builds a whole TRANS.DAT from a description (format above).
// Throws DescriptionError on an unknown record identifier, an undescribed
// field, a malformed line or a field given twice in one record.
TransDatFile build_trans_dat(const EmcSpec& spec, std::string_view description);

}  // namespace emc
