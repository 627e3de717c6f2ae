// SPDX-License-Identifier: Apache-2.0
#include "status/code_lookup.h"

#include <unordered_map>
#include <vector>

namespace status {

namespace {

// Turns short codes into descriptions read from DBF tables. A lookup picks the table by code type,
// builds a blank-filled seek key and passes both to describe, which answers from the table's cache
// or reads the record. The status table has to be opened with OpenStatusTable before
// DescribeStatusCode can read it, while DescribeCode opens the four service-line tables on first
// use and keeps them in code_tables_.
constexpr CodeTableLayout kStatusTable{"RESPCODE.DBF", "BY_TYPECD", {"SRC_TYPE", "SRC_CODE"}, "SRC_DESC"};
constexpr CodeTableLayout kHcpcsTable{"HCPCS.DBF", "BY_CODE", {"HCPCS_CODE", ""}, "HCPCS_DESC"};
constexpr CodeTableLayout kIcdTable{"ICD.DBF", "BY_CODE", {"ICD_TYPE", "ICD_CODE"}, "ICD_DESC"};
constexpr CodeTableLayout kRevenueTable{"REVCODE.DBF", "BY_CODE", {"REV_CODE", ""}, "REV_DESC"};
constexpr CodeTableLayout kModifierTable{"MOD.DBF", "BY_MOD", {"MOD_CODE", ""}, "MOD_DESC"};

// Slot in CodeTables::code_tables_ of a CodeType, -1 outside 1-5.
int table_slot(int code_type) {
    // Types 1 and 2 share slot 0, so HCPCS.DBF is opened once and one cache serves both; this
    // works because CodeSeekKey builds their keys alike. The slots must match the cases of
    // CodeTableLayoutFor and stay below the array's size of 4.
    switch (code_type) {
        case kCodeTypeAdaCode:
        case kCodeTypeHcpcsCode: return 0;
        case kCodeTypeIcdCode: return 1;
        case kCodeTypeRevenueCode: return 2;
        case kCodeTypeModifier: return 3;
        default: return -1;
    }
}

}  // namespace

const CodeTableLayout& StatusTableLayout() { return kStatusTable; }

std::optional<CodeTableLayout> CodeTableLayoutFor(int code_type) {
    switch (table_slot(code_type)) {
        case 0: return kHcpcsTable;
        case 1: return kIcdTable;
        case 2: return kRevenueTable;
        case 3: return kModifierTable;
        default: return std::nullopt;
    }
}

std::string LeftJustified(std::string_view code, std::size_t width) {
    std::string out(code);
    if (out.size() < width) out.resize(width, ' ');
    return out;
}

std::string StatusSeekKey(char status_code_type, std::string_view code) {
    // Follows the key columns, SRC_TYPE then SRC_CODE: type 'S' with code "20" gives "S20" and six
    // blanks, nine characters.
    return std::string(1, status_code_type) + LeftJustified(code, 8);
}

std::optional<std::string> CodeSeekKey(int code_type, std::string_view code) {
    switch (code_type) {
        case kCodeTypeAdaCode:
        case kCodeTypeHcpcsCode: return LeftJustified(code, 5);
        // The fixed "2" fills the ICD_TYPE column, which comes first in the key, so records of
        // another type are not found. "250.00" becomes "2250.00" and one blank, eight characters.
        case kCodeTypeIcdCode: return "2" + LeftJustified(code, 7);
        case kCodeTypeRevenueCode: return LeftJustified(code, 4);
        case kCodeTypeModifier: return LeftJustified(code, 2);
        default: return std::nullopt;
    }
}

// An open table with its key order selected and its description field found,
// and the descriptions already looked up by seek key (a report names the same
// few codes again and again; each lookup reads its record from the file).
struct CodeTables::OpenTable {
    // Codes not on file come from the input: the cache starts over when it
    // holds this many, so that memory stays bounded on any input.
    static constexpr std::size_t kCacheLimit = 4096;

    std::unique_ptr<platform::DbfTable> table;
    int description_field = -1;
    std::unordered_map<std::string, std::string> descriptions;
};

CodeTables::CodeTables(std::filesystem::path data_directory, std::filesystem::path working_directory)
    : data_directory_(std::move(data_directory)), working_directory_(std::move(working_directory)) {
    // A directory setting written for Windows ends with a backslash.
    std::string text = data_directory_.string();
    // Where the backslash is no separator it would count as part of the directory's name. One is
    // removed; a setting of a single backslash becomes empty, and TablePath then uses the working
    // directory.
    if (std::filesystem::path::preferred_separator != '\\' && !text.empty() && text.back() == '\\') {
        text.pop_back();
        data_directory_ = text.empty() ? std::filesystem::path() : std::filesystem::path(text);
    }
}

CodeTables::~CodeTables() = default;

std::filesystem::path CodeTables::TablePath(std::string_view file) const {
    // The working directory replaces an unset data directory; it is not a second place to search
    // when a file is missing from the first.
    const std::filesystem::path& dir = data_directory_.empty() ? working_directory_ : data_directory_;
    return dir.empty() ? std::filesystem::path(file) : dir / file;
}

std::unique_ptr<CodeTables::OpenTable> CodeTables::open_table(const CodeTableLayout& layout) const {
    auto table = platform::DbfTable::Open(TablePath(layout.file));
    if (!table) return nullptr;
    std::vector<std::string> key_columns;
    for (const auto column : layout.key_columns) {
        if (!column.empty()) key_columns.emplace_back(column);
    }
    if (!table->SelectKey(key_columns)) return nullptr;
    const int field = table->field_index(layout.description_field);
    // Refusing the table here lets describe use the field index without checking it.
    if (field < 0) return nullptr;
    auto open = std::make_unique<OpenTable>();
    open->table = std::move(table);
    open->description_field = field;
    return open;
}

std::string CodeTables::describe(OpenTable& table, const std::string& key) const {
    if (auto known = table.descriptions.find(key); known != table.descriptions.end()) return known->second;
    const auto record = table.table->Seek(key);
    std::string description = record ? table.table->text(*record, table.description_field)
                                     : std::string(kCodeDescriptionNotAvailable);
    // Misses are cached like hits, so an unknown code is sought once. Clearing before the insert
    // keeps the map at 4096 entries or fewer.
    if (table.descriptions.size() >= OpenTable::kCacheLimit) table.descriptions.clear();
    table.descriptions.emplace(key, description);
    return description;
}

bool CodeTables::OpenStatusTable() {
    status_table_ = open_table(kStatusTable);
    return status_table_ != nullptr;
}

void CodeTables::CloseStatusTable() { status_table_.reset(); }

bool CodeTables::status_table_open() const { return status_table_ != nullptr; }

std::string CodeTables::DescribeStatusCode(char status_code_type, std::string_view code) {
    if (code.empty()) return {};
    if (!status_table_) return std::string(kCodeDescriptionNotAvailable);
    return describe(*status_table_, StatusSeekKey(status_code_type, code));
}

std::string CodeTables::DescribeCode(int code_type, std::string_view code) {
    const int slot = table_slot(code_type);
    // This check also guards the two dereferences below: the layout and the key have a value for
    // exactly the types that have a slot. A new type needs a case in all three switches.
    if (slot < 0) return {};
    auto& table = code_tables_[std::size_t(slot)];
    if (!table) {
        table = open_table(*CodeTableLayoutFor(code_type));
        if (!table) return {};
    }
    // Unlike DescribeStatusCode, an empty code is not answered early; it is sought as a key with a
    // blank code part.
    return describe(*table, *CodeSeekKey(code_type, code));
}

}  // namespace status
