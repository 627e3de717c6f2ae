// SPDX-License-Identifier: Apache-2.0
// The EMC 60 record specification (data/emcspc60.dat) and its companion
// (docs/emcspc60.md): the file clminst loads, checked line by line, against
// the companion, against the fields the converter reads, and against the bytes
// the converter reads or compares without the specification; and a small
// institutional TRANS.DAT built with it and read back by the claim table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "emc/claim_table.h"
#include "emc/emc_spec.h"
#include "emc/record_builder.h"
#include "emc/record_types.h"
#include "tests/emc/source_files.h"

namespace {

using emc::it;

// Checks the institutional specification file in the same way as its professional counterpart, and
// then uses it to build and read real records. File and companion are parsed once into Layout maps
// that the tests share without changing them, and format faults are gathered for one test to
// report. Further tests compare the layout with the companion, with the list of fields read and
// with fixed byte ranges. The closing tests send text descriptions through build_trans_dat and
// read the result with a ClaimTable, which shows that builder, specification and reader agree on
// the positions. One of them checks when a new batch header counts as a change of provider.
struct Spec {
    int start = 0;
    int length = 0;
    char type = 0;       // as written in the file
    std::string origin;  // from the companion: UB92, Ext or Own
    // One past the last byte: a field at 24 with length 3 covers 24-26 and ends at 27. Two fields
    // may therefore touch when one ends where the other starts.
    int end() const { return start + length; }
};
using Layout = std::map<std::string, std::map<int, Spec>>;  // record type -> field -> spec

std::string read_bytes(const std::filesystem::path& path) {
    // Binary mode, because parse_dat counts 13 bytes for each line, CR and LF included.
    std::ifstream in(path, std::ios::binary);
    // Reports an unreadable file but still returns, then with an empty string, so the caller needs
    // no separate error path.
    EXPECT_TRUE(in) << "cannot read " << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The paths below are built from this one. Objects in one source file are initialised from top to
// bottom, so it must stay in front of them.
const std::filesystem::path kDataDir = SOURCE_DATA_DIR;
const std::filesystem::path kDat = kDataDir / "emcspc60.dat";
const std::filesystem::path kDoc = kDataDir.parent_path() / "docs" / "emcspc60.md";
const std::filesystem::path kMinimal = std::filesystem::path(TEST_DATA_DIR) / "inst_minimal.txt";

// Must hold before std::stoi is called on a column or cell, as that throws on text without a
// number. It is false for an empty string.
bool all_digits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Parses the specification file, recording every format fault in `faults`.
Layout parse_dat(const std::string& bytes, std::vector<std::string>& faults) {
    Layout layout;
    // A line has 11 data characters plus CR LF, 13 bytes, without the blank that the professional
    // file has. A wrong total means that some line has the wrong length.
    if (bytes.size() % 13 != 0) faults.push_back("file size is not a multiple of 13");
    // Stops before an incomplete last line, which the size check has already reported.
    for (std::size_t pos = 0; pos + 13 <= bytes.size(); pos += 13) {
        std::string line = bytes.substr(pos, 13);
        std::string where = "line " + std::to_string(pos / 13 + 1) + " '" + line.substr(0, 11) + "'";
        // Columns: record type at 0-1, field at 2-3, start at 4-6, length at 7-9 and the type code
        // at 10. A line beginning "4004024003" is field 4 of type 40, at 24 with length 3.
        std::string id = line.substr(0, 2), fld = line.substr(2, 2), start = line.substr(4, 3),
                    len = line.substr(7, 3);
        if (line.substr(11) != "\r\n") faults.push_back(where + ": does not end in CR LF");
        // The order matters: std::stoi runs only once the type is known to be two digits. The line
        // isn't dropped for this fault, so an unknown type also upsets the count of record types
        // later.
        if (!all_digits(id) || emc::inst_type_slot(std::stoi(id)) < 0)
            faults.push_back(where + ": unknown record type");
        // Without digits the conversions below would throw, so the line is noted and left out of
        // the layout.
        if (!all_digits(fld) || !all_digits(start) || !all_digits(len)) {
            faults.push_back(where + ": number columns are not zero-padded digits");
            continue;
        }
        char type = line[10];
        if (std::string("ADN0123456789").find(type) == std::string::npos)
            faults.push_back(where + ": unknown type code");
        // A number outside 1-98 is a fault, since the loader passes over fields 0 and 99 and the
        // description would have no effect.
        int n = std::stoi(fld);
        if (n < 1 || n > 98) faults.push_back(where + ": field number outside 1-98");
        // The first description stays in the map, and the false result of emplace marks the second
        // one as a fault.
        if (!layout[id].emplace(n, Spec{std::stoi(start), std::stoi(len), type, ""}).second)
            faults.push_back(where + ": field described twice");
    }
    return layout;
}

std::vector<std::string> split_cells(const std::string& row) {
    // "| a | b |" -> {"a", "b"}; "\|" inside a cell is a literal bar.
    std::vector<std::string> cells;
    std::string cell;
    // The opening bar is skipped, and a cell is added only at its closing bar. Text behind the
    // last bar never becomes a cell.
    for (std::size_t i = 1; i < row.size(); ++i) {
        // Handles the escaped bar and moves past both characters. It has to come before the test
        // for a plain bar, which would end the cell.
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
            cell += '|';
            ++i;
        } else if (row[i] == '|') {
            auto b = cell.find_first_not_of(' ');
            auto e = cell.find_last_not_of(' ');
            // A blank cell becomes an empty string, which is how parse_doc sees that a meaning is
            // missing.
            cells.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return cells;
}

// The field tables of the companion: rows "| TT-n | start | offset | length |
// type | origin | meaning | X12 use |".
Layout parse_doc(const std::string& text, std::vector<std::string>& faults) {
    Layout layout;
    std::istringstream in(text);
    std::string row;
    while (std::getline(in, row)) {
        // With a two-digit type the dash of "| 40-4 | ..." is at position 4. Checking the length
        // first keeps the index inside the row, and other text of the document is passed over
        // without a fault.
        if (row.size() < 8 || row.compare(0, 2, "| ") != 0 || row[4] != '-') continue;
        auto cells = split_cells(row);
        // Eight cells are required. A row with more or fewer isn't a fault here, but its field
        // then counts as missing when the file is compared with the companion.
        if (cells.size() != 8 || cells[0].size() < 4 || cells[0][2] != '-') continue;
        std::string id = cells[0].substr(0, 2);
        // The row now counts as a field row, so anything not numeric is reported. This also keeps
        // the conversions below from throwing.
        if (!all_digits(id) || !all_digits(cells[0].substr(3)) || !all_digits(cells[1]) ||
            !all_digits(cells[2]) || !all_digits(cells[3]) || cells[4].size() != 1) {
            faults.push_back("malformed row: " + row);
            continue;
        }
        int n = std::stoi(cells[0].substr(3)), start1 = std::stoi(cells[1]), start0 = std::stoi(cells[2]);
        // The two start columns must differ by one, for example 25 and 24. The 0-based one goes
        // into the layout.
        if (start1 != start0 + 1) faults.push_back(cells[0] + ": 1-based and 0-based starts disagree");
        if (cells[6].empty()) faults.push_back(cells[0] + ": no meaning given");
        // The origin decides which rules later tests apply: "UB92" limits a field to the first 192
        // bytes and frees it from the width check, "Ext" puts it after them. A misspelt origin
        // would quietly switch these rules off.
        if (cells[5] != "UB92" && cells[5] != "Ext" && cells[5] != "Own")
            faults.push_back(cells[0] + ": unknown origin " + cells[5]);
        if (!layout[id].emplace(n, Spec{start0, std::stoi(cells[3]), cells[4][0], cells[5]}).second)
            faults.push_back(cells[0] + ": listed twice");
    }
    return layout;
}

// The fields the converter's sources name literally ("it(70), 30"), as
// "70-30", from every .cpp of the given folders of the source tree.
std::set<std::string> fields_named_in_sources(const std::vector<std::string>& folders) {
    // Finds calls such as "it(70), 30" and captures 70 and 30. The leading word boundary keeps
    // longer names that end in "it" from matching. A type or field number held in a variable isn't
    // found.
    const std::regex reference(R"(\bit\(([0-9]{1,2})\),\s*([0-9]+)\b)");
    std::set<std::string> named;
    for (const std::string& source : emctest::source_files(folders)) {
        for (std::sregex_iterator m(source.begin(), source.end(), reference), end; m != end; ++m) {
            std::string id = (*m)[1].str();
            // Sources write it(1), while the file and the field list use "01". Without the
            // padding, "1-18" would never match the listed "01-18".
            if (id.size() == 1) id = "0" + id;
            named.insert(id + "-" + (*m)[2].str());
        }
    }
    return named;
}

// Every field the converter reads by number, with the width its writers need
// ("field:width"). Public UB-92 fields keep their public width; every other
// field must be at least this wide.
const std::vector<std::pair<std::string, std::string>> kFieldsRead = {
    {"01",
     "2:15 6:15 18:1 24:60 25:2 26:2 28:6 29:15 32:1 33:1 34:1 35:15 36:15 41:15 42:10 43:10 "
     "44:10 45:15 46:1 47:9 48:60 49:60"},
    {"02", "3:80 4:2 5:80 6:2 7:80 8:2"},
    {"10",
     "6:30 7:30 8:30 9:30 10:30 11:10 15:2 16:9 17:10 18:3 22:1 28:2 29:9 30:9 31:1 32:15 "
     "33:30 34:10 35:9 36:30 37:3 38:3 39:3 40:3 41:3 42:3 43:30 44:3 45:30 46:3 47:15 48:3 "
     "49:30 50:3 51:30 52:3 53:10 54:10 55:2 56:30 57:3 58:1 59:30 60:3 61:1"},
    {"11", "2:60 3:55 4:55 5:30 6:60 7:80 8:60 9:55 10:55 11:30"},
    {"20",
     "3:38 7:1 8:8 10:1 11:1 15:2 16:9 17:8 19:8 20:8 21:2 23:18 24:18 27:4 28:1 30:2 31:18 "
     "32:6 33:30 34:6 35:30 36:1 39:60 40:55 41:55 42:30 43:2 44:9 45:3 46:30 47:3 48:9 49:1 "
     "50:1 51:30 52:1 53:2 54:3 55:10 56:1 57:3 58:3 59:3 60:4 61:4"},
    {"25", "4:60 5:35 6:25 7:10 8:55 9:55 10:30 11:30 12:1 13:1 14:1 15:1 16:1 17:1 18:1"},
    {"26", "4:3 5:2 6:2 7:2 8:3 9:80 10:80"},
    {"30",
     "2:2 5:30 15:1 16:1 17:1 18:2 25:18 26:18 27:8 28:1 29:30 32:30 33:2 34:60 35:60 36:30 "
     "37:3 38:60 39:35 40:25 41:10 42:30 43:60 44:30 45:30 46:3 47:30 48:3 49:30 50:3 51:4 "
     "52:4 53:4 54:4 55:1 56:1"},
    {"31", "7:2 8:9 17:3 18:55 19:55 20:30 21:30"},
    {"32", "8:2 9:9 11:55 12:55 13:30"},
    {"34", "4:2 10:2 16:2 23:30 24:30 25:30"},
    {"37", "4:5 5:5 6:5 7:5 8:5 9:5 10:5 11:5 12:5 13:5 14:8"},
    {"38",
     "5:2 6:5 7:12 8:12 9:2 10:5 11:12 12:12 13:2 14:5 15:12 16:12 17:2 18:5 19:12 20:12 "
     "21:2 22:5 23:12 24:12 25:2 26:5 27:12 28:12 29:2 30:5 31:12 32:12 33:2 34:5 35:12 "
     "36:12 37:2 38:5 39:12 40:12 41:2 42:5 43:12 44:12"},
    {"39",
     "5:3 6:12 7:3 8:12 9:3 10:12 11:3 12:12 13:3 14:12 15:3 16:12 17:3 18:12 19:3 20:12 "
     "21:3 22:12 23:3 24:12 25:3 26:12 27:3 28:12 29:3 30:12 31:3 32:12 33:3 34:12 35:3 "
     "36:12 37:3 38:12 39:3 40:12 41:3 42:12 43:3 44:12"},
    {"40",
     "4:3 8:2 9:8 10:2 11:8 12:2 13:8 14:2 15:8 16:2 17:8 18:2 19:8 20:2 21:8 22:2 23:8 24:8 "
     "25:2 26:8 27:8 35:2 36:8 37:2 38:8 39:2 40:8 41:2 42:8 43:2 44:8 45:2 46:8 47:2 48:8 "
     "49:2 50:8 51:2 52:8 53:2 54:8 55:8 56:2 57:8 58:8 59:2 60:8 61:8 62:2 63:8 64:8 65:2 "
     "66:8 67:8 68:2 69:8 70:8 71:2 72:8 73:8 74:2 75:8 76:8"},
    {"41",
     "4:2 5:2 6:2 7:2 8:2 9:2 10:2 11:2 12:2 13:2 16:2 17:13 18:2 19:13 20:2 21:13 22:2 "
     "23:13 24:2 25:13 26:2 27:13 28:2 29:13 30:2 31:13 32:2 33:13 34:2 35:13 36:2 37:13 "
     "38:2 39:13 41:2 42:2 43:2 44:2 45:2 46:2 47:2 48:13 49:2 50:13 51:2 52:13 53:2 54:13"},
    {"50",
     "4:4 5:18 7:18 8:18 11:4 12:18 14:18 15:18 18:4 19:18 21:18 22:18 25:4 26:18 28:18 "
     "29:18 32:2 33:2 34:2 35:2 36:5 37:2 38:2 39:2 40:2 41:2 42:8 43:5 44:2 45:2 46:2 47:2 "
     "48:2 49:8 50:5 51:2 52:2 53:2 54:2 55:2 56:8 57:5 58:2 59:2 60:2 61:2 62:2 63:8 64:8 "
     "65:8 66:8 67:8 68:8 69:8 70:8 71:8 72:30 73:30 74:30 75:30 76:18 77:18 78:18 79:18 "
     "80:18 81:18 82:18 83:18 84:15 85:15 86:15 87:15"},
    {"53",
     "4:60 5:35 6:25 7:10 8:60 9:35 10:25 11:10 12:60 13:35 14:25 15:10 16:60 17:35 18:25 "
     "19:10"},
    {"54", "4:4 5:30 6:3 7:30"},
    {"55", "4:3 5:2 6:2 7:2 9:80"},
    {"58", "5:5 6:30 7:4 8:48 9:2 10:2 11:2 12:2 13:2 14:12 15:12 16:6 17:8 18:80 19:12"},
    {"59",
     "5:5 7:2 8:5 9:12 10:12 11:2 12:5 13:12 14:12 15:2 16:5 17:12 18:12 19:2 20:5 21:12 "
     "22:12 23:2 24:5 25:12 26:12 27:2 28:5 29:12 30:12 31:2 32:5 33:12 34:12 35:2 36:5 "
     "37:12 38:12 39:2 40:5 41:12 42:12 43:2 44:5 45:12 46:12"},
    {"60",
     "4:4 5:5 6:2 7:2 9:18 10:18 12:8 13:4 14:5 15:2 16:2 18:18 19:18 21:8 22:4 23:5 24:2 "
     "25:2 27:18 28:18 30:8 31:2 32:2 33:2 34:2 35:2 36:2 37:2 38:2 39:2 40:2 41:2 42:2 43:8 "
     "44:8 45:8 46:8 47:8 48:8 49:18 50:18 51:18 52:30 53:30 54:30 55:18 56:18 57:18 58:18 "
     "59:18 60:18 61:15 62:15 63:15"},
    {"61",
     "4:4 5:5 6:2 7:2 9:8 10:18 11:18 14:4 15:5 16:2 17:2 19:8 20:18 21:18 24:4 25:5 26:2 "
     "27:2 29:8 30:18 31:18 34:2 35:2 36:2 37:2 38:2 39:2 40:2 41:2 42:2 43:2 44:2 45:2 46:8 "
     "47:8 48:8 49:8 50:8 51:8 52:18 53:18 54:18 55:30 56:30 57:30 58:18 59:18 60:18 61:18 "
     "62:18 63:18 64:15 65:15 66:15"},
    {"63",
     "4:60 5:35 6:25 7:10 8:60 9:35 10:25 11:10 12:60 13:35 14:25 15:10 16:60 17:35 18:25 "
     "19:10"},
    {"64", "4:4 5:30 6:3 7:30"},
    {"65", "4:3 5:2 6:2 7:2 9:80"},
    {"66", "4:11 5:9 6:10 7:2 8:30 9:2 10:80"},
    {"68", "5:5 6:30 7:4 8:48 9:2 10:2 11:2 12:2 13:2 14:12 15:12 16:6 17:8 18:80 19:12"},
    {"69",
     "5:5 7:2 8:5 9:12 10:12 11:2 12:5 13:12 14:12 15:2 16:5 17:12 18:12 19:2 20:5 21:12 "
     "22:12 23:2 24:5 25:12 26:12 27:2 28:5 29:12 30:12 31:2 32:5 33:12 34:12 35:2 36:5 "
     "37:12 38:12 39:2 40:5 41:12 42:12 43:2 44:5 45:12 46:12"},
    {"70",
     "13:7 14:8 27:1 29:3 30:8 31:8 32:8 33:8 34:8 35:8 36:8 37:8 38:8 39:8 40:8 41:8 42:8 "
     "43:8 44:8 45:8 46:8 47:8 48:8 49:8 50:8 51:8 52:8 53:8 54:8 55:7 56:7 57:7 58:7 59:8 "
     "60:8 61:8 62:8 63:8 64:8 65:8 66:8 67:8 68:8 69:8 70:8 71:15 72:15 73:15 74:15 75:15 "
     "76:15 77:15 78:15 79:15 80:15 81:15 82:15 83:15 84:15 85:15 86:15 87:15 88:15 89:15 "
     "90:15 91:15 92:15 93:15 94:15 95:1 96:1"},
    {"71",
     "1:2 5:8 6:8 7:8 8:8 9:7 10:8 11:8 12:8 16:1 17:8 22:1 23:8 24:8 25:8 26:1 27:8 28:8 "
     "29:1 30:8 31:8"},
    {"80",
     "14:60 15:35 16:25 17:10 18:60 19:35 20:25 21:10 22:60 23:35 24:25 25:10 26:60 27:35 "
     "28:25 29:10 30:60 31:35 32:25 33:10 34:60 35:35 36:25 37:10"},
    {"81", "5:4 6:30 7:3"},
    {"90", "13:18 15:18 18:80"},
    {"99", "1:2"},
};

// The ranges of a batch header 10 that are compared with the previous batch's
// (offset, length).
const std::initializer_list<std::pair<int, int>> kProviderRanges = {
    {7, 164}, {251, 117}, {413, 116}, {611, 10}, {631, 34}};

// Fixture with the parsed file and companion, lookups that tolerate missing fields, and a helper
// that runs the real loader on the same bytes.
class Emcspc60 : public ::testing::Test {
protected:
    // Called once before the first test of the suite. The raw bytes are kept besides the parsed
    // layout, because loaded() passes them on to the production loader.
    static void SetUpTestSuite() {
        std::vector<std::string> faults;
        dat_bytes_ = new std::string(read_bytes(kDat));
        dat_ = new Layout(parse_dat(*dat_bytes_, faults));
        doc_ = new Layout(parse_doc(read_bytes(kDoc), faults));
        parse_faults_ = new std::vector<std::string>(faults);
    }
    static void TearDownTestSuite() {
        delete dat_bytes_;
        delete dat_;
        delete doc_;
        delete parse_faults_;
    }
    // A field that isn't described comes back as start -1 and length 0 instead of an error. Tests
    // can thus compare directly and treat length 0 as missing.
    static const Spec& dat(const std::string& id, int field) {
        static const Spec none{-1, 0, 0, ""};
        auto r = dat_->find(id);
        if (r == dat_->end()) return none;
        auto f = r->second.find(field);
        return f == r->second.end() ? none : f->second;
    }
    // Empty when the companion doesn't list the field. Both lookups are guarded by count, because
    // at() would throw.
    static std::string origin(const std::string& id, int field) {
        return doc_->count(id) && doc_->at(id).count(field) ? doc_->at(id).at(field).origin : "";
    }
    // The whole field must lie in a single (offset, length) range. For {611, 10} it has to start
    // at 611 or later and end by 621. A field with length 0, and so a missing one, is never
    // within.
    static bool within(const Spec& f, std::initializer_list<std::pair<int, int>> ranges) {
        for (auto [offset, length] : ranges)
            if (f.length > 0 && f.start >= offset && f.end() <= offset + length) return true;
        return false;
    }
    // Builds a new EmcSpec on each call, straight from the bytes already read. The search for the
    // file is left out and has its own test.
    static emc::EmcSpec loaded() {
        emc::EmcSpec spec(emc::Dialect::Institutional);
        spec.load_text(*dat_bytes_);
        return spec;
    }

    // Static so that they last across the fixture objects, one of which is made for each test.
    // They are set before the first test and deleted after the last.
    static std::string* dat_bytes_;
    static Layout* dat_;
    static Layout* doc_;
    static std::vector<std::string>* parse_faults_;
};
std::string* Emcspc60::dat_bytes_ = nullptr;
Layout* Emcspc60::dat_ = nullptr;
Layout* Emcspc60::doc_ = nullptr;
std::vector<std::string>* Emcspc60::parse_faults_ = nullptr;

TEST_F(Emcspc60, FileAndCompanionParseWithoutFaults) {
    EXPECT_FALSE(dat_bytes_->empty());
    // Lists all faults at once, one failure for each, instead of stopping at the first.
    for (const auto& f : *parse_faults_) ADD_FAILURE() << f;
}

TEST_F(Emcspc60, EveryRecordTypeIsDescribedWithItsTypeAsField1) {
    // Institutional slots run from 1 to the count inclusive, whereas the professional ones start
    // at 0.
    for (int slot = 1; slot <= emc::kInstitutionalTypeCount; ++slot) {
        char id[3];
        // The map keys are text with a leading zero, so type 1 must be looked up as "01". The
        // buffer holds two digits and the terminating zero.
        std::snprintf(id, sizeof id, "%02d", emc::inst_type_number(slot));
        const Spec& f = dat(id, 1);
        EXPECT_EQ(f.start, 0) << id;
        EXPECT_EQ(f.length, 2) << id;
    }
    // All known types were looked up above, so an equal count means that the file describes no
    // others.
    EXPECT_EQ(dat_->size(), static_cast<std::size_t>(emc::kInstitutionalTypeCount));
}

TEST_F(Emcspc60, CompanionAgreesWithTheFile) {
    for (const auto& [id, fields] : *dat_) {
        for (const auto& [n, f] : fields) {
            auto r = doc_->find(id);
            // If the record is missing, the second half isn't evaluated, which would otherwise
            // read through the end iterator.
            if (r == doc_->end() || !r->second.count(n)) {
                ADD_FAILURE() << id << "-" << n << " missing from the companion";
                continue;
            }
            const Spec& d = r->second.at(n);
            EXPECT_EQ(d.start, f.start) << id << "-" << n;
            EXPECT_EQ(d.length, f.length) << id << "-" << n;
            EXPECT_EQ(d.type, f.type) << id << "-" << n;
            // Public fields lie in the 192 characters of a UB-92 record, extensions after them.
            if (d.origin == "UB92") {
                // The end is exclusive, so a public field may fill the record up to byte 191. An
                // extension may begin at 192, directly behind it.
                EXPECT_LE(f.end(), 192) << id << "-" << n;
            }
            if (d.origin == "Ext") {
                EXPECT_GE(f.start, 192) << id << "-" << n;
            }
        }
    }
    // Looks the other way for fields that the companion lists and the file lacks; dat() gives
    // those length 0.
    for (const auto& [id, fields] : *doc_)
        for (const auto& [n, f] : fields)
            EXPECT_GE(dat(id, n).length, 1) << id << "-" << n << " in the companion only";
}

TEST_F(Emcspc60, FieldsNeitherOverlapNorPassTheLineLimit) {
    for (const auto& [id, fields] : *dat_) {
        std::vector<std::pair<int, int>> spans;  // start, field
        for (const auto& [n, f] : fields) {
            EXPECT_GE(f.length, 1) << id << "-" << n;
            // The end of a field may reach 995 here, one more than the professional test allows.
            EXPECT_LE(f.end(), 995) << id << "-" << n;
            spans.emplace_back(f.start, n);
        }
        // Sorting by start puts possible overlaps next to each other, so comparing each field with
        // the one before it is sufficient.
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 1; i < spans.size(); ++i) {
            const Spec& a = fields.at(spans[i - 1].second);
            EXPECT_LE(a.end(), spans[i].first)
                << id << "-" << spans[i - 1].second << " overlaps " << id << "-" << spans[i].second;
        }
    }
}

TEST_F(Emcspc60, EveryFieldTheConverterReadsIsPresentAndWideEnough) {
    // The list must name every field the sources name: a field read by a
    // new writer and missing here would go unchecked.
    std::set<std::string> unlisted = fields_named_in_sources({"inst", "x12out"});
    // An empty set would mean that the scan read no source or that the pattern no longer fits. The
    // check for unlisted fields would then pass without having looked at anything.
    ASSERT_FALSE(unlisted.empty());
    // Field 1, the record identifier, is there whenever the record is.
    std::erase_if(unlisted, [](const std::string& field) { return field.ends_with("-1"); });
    for (const auto& [id, list] : kFieldsRead) {
        std::istringstream in(list);
        std::string item;
        while (in >> item) {
            // Splits an item such as "24:60" into field 24 and width 60.
            int n = std::stoi(item.substr(0, item.find(':')));
            // Whatever the list covers is removed from the set, so only fields that the sources
            // use and the list lacks remain for the loop at the end.
            unlisted.erase(id + "-" + std::to_string(n));
            int width = std::stoi(item.substr(item.find(':') + 1));
            const Spec& f = dat(id, n);
            if (f.length == 0) {
                ADD_FAILURE() << id << "-" << n << " is read by the converter but not described";
                continue;
            }
            // UB92 fields keep their public width even if a writer could take more. For the rest,
            // a shorter field would cut off data that the writers need.
            if (origin(id, n) != "UB92") {
                EXPECT_GE(f.length, width) << id << "-" << n << " (" << origin(id, n) << ")";
            }
        }
    }
    for (const std::string& field : unlisted) ADD_FAILURE() << field << " is read by the converter but not listed";
}

TEST_F(Emcspc60, HeaderBytesReadRawLieInTheirFields) {
    // The EMC version at 190-191 lies inside 01-27 ("060" at 189-191).
    const Spec& version = dat("01", 27);
    // Bytes 190 and 191 must both be inside the field: it starts at 190 or earlier and ends at 192
    // or later. With "060" at 189-191 the two bytes read are "60".
    EXPECT_LE(version.start, 190);
    EXPECT_GE(version.end(), 192);
    // The four delimiter codes at 375-382, one field each.
    for (int k = 0; k < 4; ++k) {
        // Fields 37 to 40 take two bytes each without a gap: 375, 377, 379 and 381.
        const Spec& d = dat("01", 37 + k);
        EXPECT_EQ(d.start, 375 + 2 * k) << "01-" << 37 + k;
        EXPECT_EQ(d.length, 2) << "01-" << 37 + k;
    }
    // No other field of 01 touches those bytes.
    for (const auto& [n, f] : dat_->at("01")) {
        // The fields that own these bytes are left out. Any other must end before or start after
        // both blocks, 190-191 and 375-382, or its value would be read as a version or a
        // delimiter.
        if (n == 27 || (n >= 37 && n <= 40)) continue;
        EXPECT_TRUE(f.end() <= 190 || f.start >= 192) << "01-" << n;
        EXPECT_TRUE(f.end() <= 375 || f.start >= 383) << "01-" << n;
    }
    // 01-18 (ISA15) starts with the indicator; 40-4 is the three-character type of bill.
    EXPECT_GE(dat("01", 18).length, 1);
    EXPECT_EQ(dat("40", 4).length, 3);
}

TEST_F(Emcspc60, BatchHeaderIsLongEnoughAndHoldsTheProviderInTheComparedRanges) {
    int reach = 0;
    for (const auto& [n, f] : dat_->at("10")) reach = std::max(reach, f.end());
    // The last compared range starts at 631 and is 34 long, so it ends at 665, exactly the reach
    // of the header. A shorter layout would leave that range partly outside the record.
    EXPECT_EQ(reach, 665);  // every compared range and length test lies inside
    // The ranges cover bytes 7-170, 251-367, 413-528, 611-620 and 631-664. Fields 32, 47 and 49
    // are missing from the list on purpose: the provider test below expects changes to them to go
    // unnoticed.
    for (int n : {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 22, 28, 29, 30, 31, 34, 35, 36, 37, 38, 39,
                  40, 41, 42, 43, 44, 45, 46, 48, 50, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61})
        EXPECT_TRUE(within(dat("10", n), kProviderRanges)) << "10-" << n;
}

TEST_F(Emcspc60, TheLoaderSeesWhatTheFileSays) {
    emc::EmcSpec spec = loaded();
    for (const auto& [id, fields] : *dat_) {
        emc::RecordType type = it(std::stoi(id));
        int last = 0;
        for (const auto& [n, f] : fields) {
            const emc::FieldSpec& got = spec.field(type, n);
            EXPECT_EQ(got.start, f.start) << id << "-" << n;
            EXPECT_EQ(got.length, f.length) << id << "-" << n;
            // The map is ordered by field number, so after the loop this holds the highest one,
            // which last_field must return.
            last = n;
        }
        EXPECT_EQ(spec.last_field(type), last) << id;
    }
    EXPECT_EQ(spec.field(it(60), 9).type, 2);  // a digit type code is stored as its value
}

TEST_F(Emcspc60, FoundByVersionInTheDataDirectoryAfterTheWorkingDirectory) {
    EXPECT_EQ(emc::spec_file_name(emc::Dialect::Institutional, "60"), "emcspc60.dat");
    // A working directory without the file falls back to the data directory.
    const std::filesystem::path working = TEST_DATA_DIR;
    // Makes sure the fallback is really tested. If the file were in the first directory, the
    // search would end there and never reach the second.
    ASSERT_FALSE(std::filesystem::exists(working / "emcspc60.dat"));
    EXPECT_EQ(emc::locate_spec_file("emcspc60.dat", {working, kDataDir}), kDataDir / "emcspc60.dat");
    emc::EmcSpec spec = emc::load_spec_file(emc::Dialect::Institutional, "60", {working, kDataDir});
    // A known position, 40-4 at byte 24, shows that the file was not just found but also loaded.
    EXPECT_EQ(spec.field(it(40), 4).start, 24);
}

// An institutional description built with this specification.
std::string built(const emc::EmcSpec& spec, const std::string& description) {
    // Builder warnings fail the test but don't stop it, so the bytes are returned either way.
    // front() is evaluated only when there is a warning to show.
    auto file = emc::build_trans_dat(spec, description);
    EXPECT_TRUE(file.warnings.empty()) << file.warnings.front();
    return file.bytes;
}

std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // Every line, the last one included, has to end in CR LF, because the next search starts
        // two bytes behind the end found. The pair itself isn't part of the returned line.
        std::size_t end = bytes.find("\r\n", pos);
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

TEST_F(Emcspc60, MinimalFileBuildsAndReadsAsOneClaim) {
    emc::EmcSpec spec = loaded();
    const std::string file = built(spec, read_bytes(kMinimal));
    // What the converter reads before it loads any specification.
    ASSERT_GT(file.size(), 383u);
    EXPECT_EQ(file.substr(0, 2), "01");
    EXPECT_EQ(file.substr(190, 2), "60");
    // Blank delimiter codes, four of two bytes each, at the place where
    // HeaderBytesReadRawLieInTheirFields expects 01-37 to 01-40.
    EXPECT_EQ(file.substr(375, 8), "        ");
    for (const auto& line : lines_of(file)) {
        // No record may be shorter than the 192 bytes of a public record. The batch header must
        // even have its full 665 bytes, so that all compared ranges exist.
        EXPECT_GE(line.size(), 192u) << line.substr(0, 2);
        if (line.compare(0, 2, "10") == 0) {
            EXPECT_EQ(line.size(), 665u);
        }
    }

    emc::ClaimTable table(spec);
    std::istringstream in(file);
    // A result of 0 means that a claim was read. The field checks below depend on it, so the test
    // stops here if it fails.
    ASSERT_EQ(table.read_EMC_claim(in), 0);
    EXPECT_EQ(table.field(it(1), 18), "P");
    EXPECT_EQ(table.field(it(1), 42), "005010");
    EXPECT_EQ(table.field(it(10), 53), "1234567893");
    EXPECT_EQ(table.field(it(11), 2), "GENERAL HOSPITAL");
    EXPECT_EQ(table.field(it(20), 3), "PCN0001");
    // Values come back as text without blanks at the end and with leading zeros kept, so "01"
    // isn't the same as "1".
    EXPECT_EQ(table.field(it(20), 21), "01");
    EXPECT_EQ(table.field(it(30), 28, emc::kFirst), "Y");
    EXPECT_EQ(table.field(it(31), 8, emc::kFirst), "122070002");  // child of the first 30
    EXPECT_EQ(table.field(it(40), 4, emc::kFirst), "131");
    EXPECT_EQ(table.field(it(60), 4, emc::kFirst), "0450");
    EXPECT_EQ(table.field(it(60), 9), "0000012500");
    // Leading zeros are part of the stored value: the 10 is filled up to 15 digits.
    EXPECT_EQ(table.field(it(60), 61), "000000000000010");
    EXPECT_EQ(table.field(it(70), 30, emc::kFirst), "R1010");
    EXPECT_EQ(table.field(it(81), 5, emc::kFirst), "ATTC");
    EXPECT_EQ(table.field(it(90), 13, emc::kFirst), "0000012500");
    EXPECT_EQ(table.count(it(95)), 1);
    EXPECT_EQ(table.field(it(99), 1, emc::kFirst), "99");
    // The first batch has no earlier header to differ from, so it doesn't count as a change.
    EXPECT_FALSE(table.ProviderChanged);
    // The file holds a single claim, so the second call finds nothing more and returns -1.
    EXPECT_EQ(table.read_EMC_claim(in), -1);
}

TEST_F(Emcspc60, ProviderChangeFollowsTheBatchHeaderFields) {
    emc::EmcSpec spec = loaded();
    // Two batches of one claim each; the second batch header differs from the
    // first in `change` only.
    auto second_claim_changed = [&](const std::string& change) {
        // The three texts are descriptions for the builder: a line with only a number opens a
        // record, and the "field = value" lines after it belong to that record.
        const std::string header = "01\n  18 = T\n  27 = 060\n";
        const std::string batch = "10\n  53 = 1234567893\n  35 = 141234567\n  22 = E\n";
        const std::string claim = "11\n  2 = \"GENERAL HOSPITAL\"\n20\n  3 = PCN\n90\n";
        // `change` directly follows the second batch text, so its lines still belong to that 10
        // record. An empty `change` gives two identical headers.
        std::string file = built(spec, header + batch + claim + batch + change + claim);
        emc::ClaimTable table(spec);
        std::istringstream in(file);
        // The first claim must be read before the second, because the comparison needs the header
        // of the batch before. The flag is taken only after the second call.
        EXPECT_EQ(table.read_EMC_claim(in), 0);
        EXPECT_EQ(table.read_EMC_claim(in), 0);
        return table.ProviderChanged;
    };
    // A new batch alone is no change: with identical headers the flag stays false.
    EXPECT_FALSE(second_claim_changed(""));
    // Provider data in each compared range and in the public part.
    for (const char* change : {"  12 = \"OTHER HOSPITAL\"\n", "  34 = 282N00000X\n", "  59 = 998877\n",
                               "  52 = 1D\n", "  56 = ABC123\n", "  57 = 1J\n"})
        EXPECT_TRUE(second_claim_changed(change)) << change;
    // Envelope codes and the 004010 pay-to identifiers lie outside.
    for (const char* change : {"  32 = SENDER\n", "  47 = RECEIVER\n", "  49 = PAYTO1\n"})
        EXPECT_FALSE(second_claim_changed(change)) << change;
}

}  // namespace
