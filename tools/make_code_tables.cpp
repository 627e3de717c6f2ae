// SPDX-License-Identifier: Apache-2.0
// make_code_tables SOURCE_DIR OUTPUT_DIR
//
// Builds dBASE code tables from their readable sources: every NAME.csv in
// SOURCE_DIR becomes OUTPUT_DIR/NAME.DBF. A source names its columns on its
// first line as NAME:TYPE:WIDTH and holds one record per following line (see
// platform/dbf_table.h). Exit code 0 on success, 1 when a source cannot be
// read or written, 2 on wrong arguments.
#include "platform/dbf_table.h"
#include "platform/program_info.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Compares in lower case, so "A.CSV" counts as a source too. The lambda takes unsigned char
// because tolower is undefined for negative char values.
bool has_csv_extension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".csv";
}

// Opens in binary mode, so line ends reach the parser as they stand in the file. When the file
// cannot be opened, *text is left untouched.
bool read_whole_file(const std::filesystem::path& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    *text = buffer.str();
    return !in.bad();
}

constexpr platform::ProgramInfo kInfo{
    "make_code_tables",
    "Usage: make_code_tables SOURCE_DIR OUTPUT_DIR\n"
    "       make_code_tables --help | --version\n"
    "\n"
    "Builds the dBASE code tables of stsrept from their readable sources.\n"
    "\n"
    "Reads:   every NAME.csv in SOURCE_DIR\n"
    "Writes:  OUTPUT_DIR/NAME.DBF (OUTPUT_DIR is created when missing); one\n"
    "         line per table on standard output\n"
    "Exit:    0 built, 1 a source cannot be read or written, 2 wrong arguments\n",
    "make_code_tables"};

}  // namespace

int main(int argc, char** argv) {
    // Must come before the argument count check: "--help" alone makes argc 2, which would
    // otherwise end as a usage error.
    if (platform::AnswerInfoRequest(kInfo, argc, argv, std::cout)) return 0;
    if (argc != 3) {
        std::cerr << "usage: make_code_tables SOURCE_DIR OUTPUT_DIR\n";
        return 2;
    }
    const std::filesystem::path source_dir = argv[1];
    const std::filesystem::path output_dir = argv[2];
    // Passing ec keeps these calls from throwing; the is_directory results decide instead.
    std::error_code ec;
    if (!std::filesystem::is_directory(source_dir, ec)) {
        std::cerr << "make_code_tables: " << source_dir.string() << " is not a directory\n";
        return 2;
    }
    // The return value is no test of success, since it is false for a directory that already
    // exists. The check after it covers both cases.
    std::filesystem::create_directories(output_dir, ec);
    if (!std::filesystem::is_directory(output_dir, ec)) {
        std::cerr << "make_code_tables: cannot create " << output_dir.string() << "\n";
        return 1;
    }

    std::vector<std::filesystem::path> sources;
    for (const auto& entry : std::filesystem::directory_iterator(source_dir, ec)) {
        if (entry.is_regular_file() && has_csv_extension(entry.path())) sources.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the order of the tables and messages
    // repeatable.
    std::sort(sources.begin(), sources.end());
    if (sources.empty()) {
        std::cerr << "make_code_tables: no .csv sources in " << source_dir.string() << "\n";
        return 1;
    }

    // Stays 1 once a source has failed. The loop still goes on, so one bad source does not keep
    // the others from being built.
    int result = 0;
    for (const auto& source_path : sources) {
        std::string text;
        std::string error;
        if (!read_whole_file(source_path, &text)) {
            std::cerr << "make_code_tables: cannot read " << source_path.string() << "\n";
            result = 1;
            continue;
        }
        const auto source = platform::ParseDbfSource(text, &error);
        // Only the last extension is replaced: "a.b.csv" gives "a.b.DBF".
        const auto table_path = output_dir / (source_path.stem().string() + ".DBF");
        // The order matters: Create dereferences source, and || skips it when parsing gave
        // nothing. Both steps report through the same error text.
        if (!source || !platform::DbfTable::Create(table_path, source->columns, source->rows, &error)) {
            std::cerr << "make_code_tables: " << source_path.string() << ": " << error << "\n";
            result = 1;
            continue;
        }
        std::cout << table_path.string() << ": " << source->rows.size() << " records\n";
    }
    return result;
}
