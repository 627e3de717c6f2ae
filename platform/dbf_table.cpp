// SPDX-License-Identifier: Apache-2.0
#include "platform/dbf_table.h"

#include <shapefil.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace platform {

namespace {

// Reads dBASE tables through shapelib, finds records by a concatenated key, writes new character
// tables and parses their text source. Open locates the file, compares its raw header sizes with
// what the library made of them, and only then hands out a table that owns the library handle.
// SelectKey must succeed before Seek can find anything; the first Seek builds the key-to-record
// map that later seeks share. Create checks columns and rows before touching the disk and renames
// a finished scratch file over the target. ParseDbfSource yields columns and rows in the shape
// Create takes, and leaves the limits on type and width to it.
void ignore_library_message(const char*) {}

// shapelib reports its failures through a hook that writes to the standard
// error stream; the callers here see them as failed calls instead.
SAHooks quiet_hooks() {
    SAHooks hooks;
    // The defaults fill the whole structure, so they must come before Error is replaced; the other
    // order would bring the printing hook back.
    SASetupDefaultHooks(&hooks);
    hooks.Error = ignore_library_message;
    return hooks;
}

bool same_name_ignoring_case(const std::string& a, const std::string& b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which bytes above 127 are where char is
               // signed; hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The file itself when it exists, else an entry of its directory whose name
// differs only in case, else nothing.
std::optional<std::filesystem::path> find_table_file(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
    // A bare file name has an empty parent path, which cannot be iterated, so the current
    // directory is named explicitly.
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const std::string wanted = file.filename().string();
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return std::nullopt;
    for (const auto& entry : it) {
        // A directory of a matching name is passed over. Among several files differing only in
        // case, the first in directory order wins, and that order is unspecified.
        if (same_name_ignoring_case(entry.path().filename().string(), wanted) && entry.is_regular_file(ec)) {
            // The result keeps the form of the request: "codes.dbf" may give "CODES.DBF", but not
            // "./CODES.DBF".
            return file.has_parent_path() ? entry.path() : entry.path().filename();
        }
    }
    return std::nullopt;
}

// The sizes the fixed part of a dBASE header claims (bytes 4-11).
struct HeaderSizes {
    std::uint64_t record_count = 0;
    std::uint64_t header_length = 0;
    std::uint64_t record_length = 0;
};

std::optional<HeaderSizes> read_header_sizes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 12> bytes{};
    // A file shorter than these 12 bytes fails here and is not taken for a table.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    HeaderSizes sizes;
    // The numbers are stored low byte first: 2C 01 00 00 gives 44 + 256 = 300. Each byte is
    // widened before the shift, since a plain int could overflow at << 24.
    sizes.record_count = std::uint64_t(bytes[4]) | std::uint64_t(bytes[5]) << 8 | std::uint64_t(bytes[6]) << 16 |
                         std::uint64_t(bytes[7]) << 24;
    sizes.header_length = std::uint64_t(bytes[8]) | std::uint64_t(bytes[9]) << 8;
    sizes.record_length = std::uint64_t(bytes[10]) | std::uint64_t(bytes[11]) << 8;
    return sizes;
}

// A table is read only when its header agrees with itself and with the file:
// the field descriptors (32 bytes each after the 32-byte fixed part, and the
// terminator) fit the header length, every field is at least one character
// wide, a record is the deletion flag followed by the fields, and the records
// the header counts lie within the file. A damaged header would otherwise
// make every record read past the end of the file (a count of four billion
// records runs for hours) or cut the fields at the wrong places.
bool header_fits_file(DBFHandle dbf, const HeaderSizes& sizes, std::uintmax_t file_size) {
    const int fields = DBFGetFieldCount(dbf);
    if (fields < 1) return false;
    // Two fields need at least 32 * 3 + 1 = 97 header bytes. The second test also keeps the
    // subtraction in the last line of this function from wrapping below zero.
    if (sizes.header_length < 32 * (std::uint64_t(fields) + 1) + 1 || sizes.header_length > file_size) return false;
    std::uint64_t widths = 0;
    for (int i = 0; i < fields; ++i) {
        int width = 0;
        DBFGetFieldInfo(dbf, i, nullptr, &width, nullptr);
        if (width < 1) return false;
        widths += std::uint64_t(width);
    }
    if (sizes.record_length != widths + 1) return false;
    // The library counts records in a signed int, so a negative count is refused before the
    // conversion to unsigned could turn it into a huge one.
    if (DBFGetRecordCount(dbf) < 0 || std::uint64_t(DBFGetRecordCount(dbf)) != sizes.record_count) return false;
    // A 32-bit count times a 16-bit length cannot overflow 64 bits. With a 97-byte header and 4
    // records of 13 bytes, the file needs at least 97 + 52 = 149 bytes; extra bytes at the end are
    // accepted.
    return sizes.record_count * sizes.record_length <= file_size - sizes.header_length;
}

std::string trim_blanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// Sole owner of the library handle. Copying is ruled out because two copies would close the same
// table twice.
struct DbfTable::Handle {
    explicit Handle(DBFHandle h) : dbf(h) {}
    ~Handle() { DBFClose(dbf); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    DBFHandle dbf;
};

DbfTable::DbfTable(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
// Defined here because unique_ptr needs the complete Handle type to delete it, and the header only
// declares that type.
DbfTable::~DbfTable() = default;

std::optional<std::filesystem::path> DbfTable::Locate(const std::filesystem::path& file) {
    return find_table_file(file);
}

std::unique_ptr<DbfTable> DbfTable::Open(const std::filesystem::path& file) {
    const auto found = find_table_file(file);
    if (!found) return nullptr;
    std::error_code ec;
    const std::uintmax_t file_size = std::filesystem::file_size(*found, ec);
    if (ec) return nullptr;
    const auto sizes = read_header_sizes(*found);
    if (!sizes) return nullptr;
    SAHooks hooks = quiet_hooks();
    DBFHandle dbf = DBFOpenLL(found->string().c_str(), "rb", &hooks);
    if (dbf == nullptr) return nullptr;
    // Wrapped before the header check so that the early return below closes the table.
    auto handle = std::make_unique<Handle>(dbf);
    if (!header_fits_file(dbf, *sizes, file_size)) return nullptr;
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<DbfTable>(new DbfTable(std::move(handle)));
}

bool DbfTable::Create(const std::filesystem::path& file, const std::vector<DbfColumn>& columns,
                      const std::vector<std::vector<std::string>>& rows, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    if (columns.empty()) return fail("a table needs at least one column");
    for (const auto& column : columns) {
        // A dBASE field descriptor has 11 bytes for the name including its ending zero, which
        // leaves 10.
        if (column.name.empty() || column.name.size() > 10) {
            return fail("column name '" + column.name + "' must have 1 to 10 characters");
        }
        if (column.type != 'C') return fail("column " + column.name + ": only character columns (C) are written");
        if (column.width < 1 || column.width > 254) {
            return fail("column " + column.name + ": width must be 1 to 254");
        }
    }
    // All rows are checked before any file is created, so unsuitable input leaves an existing
    // table untouched. Messages count records from 1.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != columns.size()) {
            return fail("record " + std::to_string(r + 1) + " has " + std::to_string(rows[r].size()) +
                        " fields, the table has " + std::to_string(columns.size()) + " columns");
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (rows[r][c].size() > std::size_t(columns[c].width)) {
                return fail("record " + std::to_string(r + 1) + ": value of " + columns[c].name + " is longer than " +
                            std::to_string(columns[c].width) + " characters");
            }
        }
    }

    // The library names what it creates "<base>.dbf"; write under a private
    // name in the same directory and move it into place whole.
    std::string private_name = "~new_" + file.filename().string();
    // Dots are replaced so that the library finds no other extension to cut off: "codes.dbf"
    // becomes "~new_codes_dbf" and the scratch file "~new_codes_dbf.dbf".
    std::replace(private_name.begin(), private_name.end(), '.', '_');
    const std::filesystem::path scratch = file.parent_path() / (private_name + ".dbf");
    SAHooks hooks = quiet_hooks();
    // Language driver 3: Windows ANSI (code page 1252).
    DBFHandle dbf = DBFCreateLL(scratch.string().c_str(), "LDID/3", &hooks);
    if (dbf == nullptr) return fail("cannot create " + file.string());
    bool ok = true;
    for (const auto& column : columns) {
        if (DBFAddField(dbf, column.name.c_str(), FTString, column.width, 0) < 0) ok = false;
    }
    // The tests of ok end both loops at the first failed write; the scratch file is then removed
    // below.
    for (std::size_t r = 0; ok && r < rows.size(); ++r) {
        for (std::size_t c = 0; ok && c < columns.size(); ++c) {
            if (!DBFWriteStringAttribute(dbf, int(r), int(c), rows[r][c].c_str())) ok = false;
        }
    }
    // Closing writes out the header and the last buffered record, so it has to happen before the
    // rename.
    DBFClose(dbf);
    std::error_code ec;
    if (ok) std::filesystem::rename(scratch, file, ec);
    if (!ok || ec) {
        // The outcome of the removal is ignored; the caller gets the same message either way.
        std::filesystem::remove(scratch, ec);
        return fail("cannot write " + file.string());
    }
    return true;
}

int DbfTable::record_count() const { return DBFGetRecordCount(handle_->dbf); }

std::vector<DbfColumn> DbfTable::columns() const {
    std::vector<DbfColumn> out;
    const int count = DBFGetFieldCount(handle_->dbf);
    for (int i = 0; i < count; ++i) {
        // One character more than the longest name the library reads, so the text stays
        // zero-terminated.
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        DBFGetFieldInfo(handle_->dbf, i, name, &width, &decimals);
        // The type is the letter stored in the file, not the library's own field type, so it
        // compares directly with 'C'.
        out.push_back({name, DBFGetNativeFieldType(handle_->dbf, i), width, decimals});
    }
    return out;
}

int DbfTable::field_index(std::string_view name) const {
    // A string_view need not end in a zero byte, which the C interface requires; the temporary
    // string supplies it.
    return DBFGetFieldIndex(handle_->dbf, std::string(name).c_str());
}

bool DbfTable::is_deleted(int record) const {
    // A record out of range counts as not deleted, so this answer does not prove that the record
    // exists.
    if (record < 0 || record >= record_count()) return false;
    return DBFIsRecordDeleted(handle_->dbf, record) != 0;
}

std::string DbfTable::text(int record, int field) const {
    if (record < 0 || record >= record_count() || field < 0 || field >= DBFGetFieldCount(handle_->dbf)) return {};
    const char* value = DBFReadStringAttribute(handle_->dbf, record, field);
    // Copied at once, because the library returns a pointer into its own buffer that a later read
    // may overwrite.
    return value ? std::string(value) : std::string();
}

bool DbfTable::SelectKey(const std::vector<std::string>& key_columns) {
    if (key_columns.empty()) return false;
    // Collected in locals first, so that a missing column returns without having changed the key
    // in force.
    std::vector<int> fields;
    std::vector<int> widths;
    for (const auto& name : key_columns) {
        const int field = field_index(name);
        if (field < 0) return false;
        int width = 0;
        DBFGetFieldInfo(handle_->dbf, field, nullptr, &width, nullptr);
        fields.push_back(field);
        widths.push_back(width);
    }
    key_fields_ = std::move(fields);
    key_widths_ = std::move(widths);
    // The map holds keys of the former columns; left in place, it would make Seek answer by the
    // old key.
    lookup_built_ = false;
    lookup_.clear();
    return true;
}

void DbfTable::build_lookup() {
    lookup_.clear();
    const int count = record_count();
    for (int record = 0; record < count; ++record) {
        if (is_deleted(record)) continue;
        std::string key;
        for (std::size_t i = 0; i < key_fields_.size(); ++i) {
            std::string part = text(record, key_fields_[i]);
            // text() drops the padding, so it is put back to keep the parts at fixed positions.
            // With widths 3 and 5, "AB" and "X1" become "AB X1   ", and Seek must be given all 8
            // characters.
            if (part.size() < std::size_t(key_widths_[i])) part.resize(std::size_t(key_widths_[i]), ' ');
            key += part;
        }
        lookup_.emplace(std::move(key), record);  // the first of equal keys stays
    }
    // A flag is kept because an empty map is a valid result, for instance when every record is
    // deleted, and must not cause a new scan at each seek.
    lookup_built_ = true;
}

std::optional<int> DbfTable::Seek(std::string_view key) {
    if (key_fields_.empty()) return std::nullopt;
    if (!lookup_built_) build_lookup();
    const auto it = lookup_.find(std::string(key));
    if (it == lookup_.end()) return std::nullopt;
    return it->second;
}

// ------------------------------------------------------------ text source --

namespace {

// Splits the text into records of fields, honouring quotes; records that are
// empty or start with '#' are left out. Each record carries its first line number.
struct SourceRecord {
    int line = 0;
    std::vector<std::string> fields;
};

bool split_records(std::string_view text, std::vector<SourceRecord>* records, std::string* error) {
    std::size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        const int record_line = line;
        // Comment or empty line.
        if (text[i] == '#' || text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            // Tested only where a record starts, so a '#' further along a line, or a first field
            // written as "#5" in quotes, is data.
            const auto end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end + 1;
            ++line;
            continue;
        }
        SourceRecord record;
        // A quoted field may run over several lines; messages name the line where the record
        // began.
        record.line = record_line;
        std::string field;
        bool quoted = false;
        bool at_field_start = true;
        bool done = false;
        while (!done) {
            // The end of the text closes the last record even without a line end, so "A," still
            // gives two fields, the second empty.
            if (i >= text.size()) {
                if (quoted) {
                    if (error) *error = "line " + std::to_string(record_line) + ": unterminated quote";
                    return false;
                }
                record.fields.push_back(std::move(field));
                done = true;
                break;
            }
            const char c = text[i];
            if (quoted) {
                if (c == '"') {
                    // Looks one character ahead to tell a doubled quote from the closing one:
                    // "a""b" in quotes reads as a"b.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                    } else {
                        quoted = false;
                        ++i;
                    }
                } else {
                    if (c == '\n') ++line;
                    field += c;
                    ++i;
                }
                continue;
            }
            // A quote opens quoting only as the first character of a field; in 5"x it is kept as
            // text. After a closing quote, further characters simply join the field.
            if (c == '"' && at_field_start) {
                quoted = true;
                at_field_start = false;
                ++i;
            } else if (c == ',') {
                record.fields.push_back(std::move(field));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // field grows in it.
                field.clear();
                at_field_start = true;
                ++i;
            } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
                // CR LF is taken as one line end; a CR without LF falls to the last branch and
                // stays in the field.
                i += c == '\r' ? 2 : 1;
                ++line;
                record.fields.push_back(std::move(field));
                done = true;
            } else {
                field += c;
                at_field_start = false;
                ++i;
            }
        }
        records->push_back(std::move(record));
    }
    return true;
}

std::optional<DbfColumn> parse_column(const std::string& spec) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto colon = spec.find(':', start);
        // For the last part colon is npos, and substr limits the oversized count to the rest of
        // the text.
        parts.push_back(trim_blanks(std::string_view(spec).substr(start, colon - start)));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    if (parts.size() < 3 || parts.size() > 4 || parts[0].empty() || parts[1].size() != 1) return std::nullopt;
    DbfColumn column;
    column.name = parts[0];
    column.type = char(std::toupper(static_cast<unsigned char>(parts[1][0])));
    auto to_int = [](const std::string& s, int* out) {
        // The whole part has to be digits with at most a leading minus: "8" passes, while "8x" and
        // an empty part are refused. Ranges are not checked here.
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
        return ec == std::errc() && end == s.data() + s.size();
    };
    if (!to_int(parts[2], &column.width)) return std::nullopt;
    if (parts.size() == 4 && !to_int(parts[3], &column.decimals)) return std::nullopt;
    return column;
}

}  // namespace

std::optional<DbfSource> ParseDbfSource(std::string_view text, std::string* error) {
    std::vector<SourceRecord> records;
    if (!split_records(text, &records, error)) return std::nullopt;
    if (records.empty()) {
        if (error) *error = "no header line naming the columns";
        return std::nullopt;
    }
    DbfSource source;
    for (const auto& spec : records.front().fields) {
        const auto column = parse_column(spec);
        if (!column) {
            if (error) *error = "line " + std::to_string(records.front().line) + ": column '" + spec +
                                "' is not written as NAME:TYPE:WIDTH";
            return std::nullopt;
        }
        source.columns.push_back(*column);
    }
    for (std::size_t r = 1; r < records.size(); ++r) {
        if (records[r].fields.size() != source.columns.size()) {
            if (error) *error = "line " + std::to_string(records[r].line) + ": " +
                                std::to_string(records[r].fields.size()) + " fields, expected " +
                                std::to_string(source.columns.size());
            return std::nullopt;
        }
        source.rows.push_back(records[r].fields);
    }
    return source;
}

}  // namespace platform
