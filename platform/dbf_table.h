// SPDX-License-Identifier: Apache-2.0
// dBASE table access for the code tables: open a .DBF file, read its records
// and fields, and seek a record by a key made of key columns, the way an index
// tag whose expression concatenates those columns would find it. Also writes
// new tables, so that example tables and test fixtures are built from text.
//
// Reading and writing go through shapelib's DBF interface.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// One column of a table. Only character columns ('C') are written.
struct DbfColumn {
    std::string name;  // at most 10 characters
    char type = 'C';
    int width = 0;     // 1-254 for character columns
    int decimals = 0;
};

class DbfTable {
public:
    // Opens an existing table for reading. The file name is matched without
    // regard to case when no file of exactly that name exists (tables copied
    // from a case-insensitive file system keep working). Null when the file
    // is missing or is not a dBASE table, or when its header does not agree
    // with the file: field descriptors that do not fit the header length, a
    // field of width 0, a record length other than the field widths plus the
    // deletion flag, or more records than the file holds.
    static std::unique_ptr<DbfTable> Open(const std::filesystem::path& file);

    // The file Open reads for this name (a regular file, matched without
    // regard to case as above), or nullopt.
    static std::optional<std::filesystem::path> Locate(const std::filesystem::path& file);

    // Writes a new table with these columns and rows, replacing any file of
    // that name; every row holds one text per column. Returns false and sets
    // *error when a column or value does not fit or the file cannot be written.
    static bool Create(const std::filesystem::path& file, const std::vector<DbfColumn>& columns,
                       const std::vector<std::vector<std::string>>& rows, std::string* error);

    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    int record_count() const;
    std::vector<DbfColumn> columns() const;
    // Index of the named column (case-insensitive, as dBASE names are), -1 when absent.
    int field_index(std::string_view name) const;
    bool is_deleted(int record) const;
    // Text of a character field without its padding blanks; "" for a record
    // or field out of range.
    std::string text(int record, int field) const;

    // Chooses the key that Seek compares with: the named columns, each
    // left-justified (blank-filled) to its width, concatenated. Returns false
    // when a column is missing; the previous key stays in force then.
    bool SelectKey(const std::vector<std::string>& key_columns);

    // The record (from 0) whose key equals `key` exactly, or nullopt. Deleted
    // records are not found; among equal keys the first record wins. The
    // keyed lookup is built from the key columns on the first seek.
    std::optional<int> Seek(std::string_view key);

private:
    struct Handle;
    explicit DbfTable(std::unique_ptr<Handle> handle);
    void build_lookup();

    std::unique_ptr<Handle> handle_;
    std::vector<int> key_fields_;
    std::vector<int> key_widths_;
    bool lookup_built_ = false;
    std::unordered_map<std::string, int> lookup_;
};

// The readable source of a table: a comma-separated text whose first line
// names the columns as NAME:TYPE:WIDTH (e.g. "SRC_CODE:C:8"), followed by one
// line per record. Fields may be quoted with '"' ("" inside stands for one
// quote); lines starting with '#' and empty lines are skipped; lines end with
// LF or CR LF. Bytes are taken as they stand (the tables hold Windows-1252).
struct DbfSource {
    std::vector<DbfColumn> columns;
    std::vector<std::vector<std::string>> rows;
};

// Parses such a text. Returns nullopt and sets *error on a malformed header,
// a row with the wrong number of fields or an unterminated quote.
std::optional<DbfSource> ParseDbfSource(std::string_view text, std::string* error);

}  // namespace platform
