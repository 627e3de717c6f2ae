// SPDX-License-Identifier: Apache-2.0
// Code descriptions for the readable status report: status category, status
// and entity codes and product/service ID qualifiers from RESPCODE.DBF;
// procedure, ICD, revenue and modifier codes from HCPCS.DBF, ICD.DBF,
// REVCODE.DBF and MOD.DBF. The tables lie in the data directory, or in the
// working directory when no data directory is set.
//
// Lookups never fail: a code that is not on file gives
// "*** Code Description Not Available ***", a table that cannot be opened
// gives the empty text.
#pragma once

#include "platform/dbf_table.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace status {

inline constexpr std::string_view kCodeDescriptionNotAvailable = "*** Code Description Not Available ***";

// StatusCodeType letters of RESPCODE.DBF.
inline constexpr char kStatusCategoryCode = 'C';
inline constexpr char kStatusCode = 'S';
inline constexpr char kEntityIdentifierCode = 'E';
inline constexpr char kProductServiceIdQualifier = 'L';

// CodeType numbers of the service-line tables.
inline constexpr int kCodeTypeAdaCode = 1;       // qualifier "AD"  -> HCPCS.DBF
inline constexpr int kCodeTypeHcpcsCode = 2;     // qualifier "HC"  -> HCPCS.DBF
inline constexpr int kCodeTypeIcdCode = 3;       // qualifier "ID"  -> ICD.DBF
inline constexpr int kCodeTypeRevenueCode = 4;   // qualifier "NU", SVC04 -> REVCODE.DBF
inline constexpr int kCodeTypeModifier = 5;      // procedure modifiers -> MOD.DBF

// How one code table is found: file, index tag, the columns whose
// concatenation (each blank-filled to its width) is the tag's key, and the
// description field.
struct CodeTableLayout {
    std::string_view file;
    std::string_view tag;
    std::array<std::string_view, 2> key_columns;  // second one empty when the key has one column
    std::string_view description_field;
};

// The layout of RESPCODE.DBF, and of the table of a CodeType (nullopt outside 1-5).
const CodeTableLayout& StatusTableLayout();
std::optional<CodeTableLayout> CodeTableLayoutFor(int code_type);

// `code` blank-filled to `width`; a longer code is used whole.
std::string LeftJustified(std::string_view code, std::size_t width);

// Seek key of RESPCODE.DBF: the type letter, then the code left-justified in 8.
std::string StatusSeekKey(char status_code_type, std::string_view code);
// Seek key of a CodeType: code in 5 (1, 2), "2" + code in 7 (3), code in 4
// (4), code in 2 (5); nullopt outside 1-5.
std::optional<std::string> CodeSeekKey(int code_type, std::string_view code);

// The code-table engine state: the data directory and the open tables. The
// tables are closed when the object goes away.
class CodeTables {
public:
    // `data_directory` empty: the tables are looked for in `working_directory`
    // (itself empty: the process's current directory).
    explicit CodeTables(std::filesystem::path data_directory, std::filesystem::path working_directory = {});
    ~CodeTables();
    CodeTables(const CodeTables&) = delete;
    CodeTables& operator=(const CodeTables&) = delete;

    const std::filesystem::path& data_directory() const { return data_directory_; }
    // Where a table of this name is looked for.
    std::filesystem::path TablePath(std::string_view file) const;

    // Opens RESPCODE.DBF; false when it cannot be opened or lacks its key or
    // description columns.
    bool OpenStatusTable();
    void CloseStatusTable();
    bool status_table_open() const;

    // Description of a status category (C), status (S), entity (E) code or
    // product/service ID qualifier (L). Empty code: "". Not on file, or the
    // status table not open: kCodeDescriptionNotAvailable.
    std::string DescribeStatusCode(char status_code_type, std::string_view code);

    // Description of a service-line code of CodeType 1-5. Another type, or a
    // table that cannot be opened (tried again at the next call): "". Not on
    // file: kCodeDescriptionNotAvailable.
    std::string DescribeCode(int code_type, std::string_view code);

private:
    struct OpenTable;
    std::unique_ptr<OpenTable> open_table(const CodeTableLayout& layout) const;
    std::string describe(OpenTable& table, const std::string& key) const;

    std::filesystem::path data_directory_;
    std::filesystem::path working_directory_;
    std::unique_ptr<OpenTable> status_table_;
    // HCPCS.DBF, ICD.DBF, REVCODE.DBF, MOD.DBF, opened on first use.
    std::array<std::unique_ptr<OpenTable>, 4> code_tables_;
};

}  // namespace status
