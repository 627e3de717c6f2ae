// SPDX-License-Identifier: Apache-2.0
// Fuzz target: opening and searching a code table over an arbitrary file.
//
// Every input is written as a dBASE table under the names of the status
// table and of the procedure table, then read twice: as stsrept reads them
// (open, key and description columns, descriptions by seek key, a missing
// table tried again) and through the table reader itself (columns, every
// record's fields, a keyed lookup over the first columns). A table whose
// header does not agree with the file must not open; one that opens holds
// no more records than the file has bytes, and no text longer than its
// field. A crash, a sanitizer report or a hang (a record count that reads
// past the end of the file) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "fuzz/work_folder.h"
#include "platform/dbf_table.h"
#include "status/code_lookup.h"

namespace {

using fuzzing::Check;
using fuzzing::WorkFolder;

namespace fs = std::filesystem;

void WriteTable(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Check(static_cast<bool>(out));
}

// stsrept's own use: the status table opened once, the procedure table on
// first use, descriptions by seek key.
void DescribeCodes() {
    status::CodeTables tables(WorkFolder());
    const bool open = tables.OpenStatusTable();
    Check(open == tables.status_table_open());
    for (const char* code : {"A1", "20", "QC", "HC", "", "ABCDEFGHIJ"}) {
        for (char type : {status::kStatusCategoryCode, status::kStatusCode, status::kEntityIdentifierCode,
                          status::kProductServiceIdQualifier}) {
            const std::string description = tables.DescribeStatusCode(type, code);
            Check(*code != '\0' || description.empty());
        }
    }
    for (const char* code : {"99213", "D0120", "", "1234567"}) {
        tables.DescribeCode(status::kCodeTypeHcpcsCode, code);
        tables.DescribeCode(status::kCodeTypeAdaCode, code);
    }
    tables.CloseStatusTable();
}

// The table reader over every record and field.
void ReadEveryRecord(std::size_t size) {
    auto table = platform::DbfTable::Open(WorkFolder() / "RESPCODE.DBF");
    if (!table) return;
    const int count = table->record_count();
    Check(count >= 0 && static_cast<std::size_t>(count) <= size);
    const std::vector<platform::DbfColumn> columns = table->columns();
    Check(!columns.empty());
    std::vector<std::string> key_columns;
    std::string first_key;
    for (const auto& column : columns) {
        Check(column.width >= 1);
        if (key_columns.size() < 2) key_columns.push_back(column.name);
    }
    for (int record = 0; record < count; ++record) {
        table->is_deleted(record);
        for (int field = 0; field < static_cast<int>(columns.size()); ++field) {
            const std::string text = table->text(record, field);
            Check(text.size() <= static_cast<std::size_t>(columns[static_cast<std::size_t>(field)].width));
            if (record == 0 && field < 2) {
                std::string part = text;
                part.resize(static_cast<std::size_t>(columns[static_cast<std::size_t>(field)].width), ' ');
                first_key += part;
            }
        }
    }
    Check(table->text(count, 0).empty());
    Check(table->text(-1, 0).empty());
    if (table->SelectKey(key_columns)) {
        table->Seek(first_key);
        table->Seek("CA1      ");
        table->Seek("");
    }
}

}  // namespace

extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::MakeWorkFolder("code-table-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteTable(WorkFolder() / "RESPCODE.DBF", bytes);
    WriteTable(WorkFolder() / "HCPCS.DBF", bytes);
    DescribeCodes();
    ReadEveryRecord(size);
    return 0;
}
