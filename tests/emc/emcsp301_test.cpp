// SPDX-License-Identifier: Apache-2.0
// The EMC 301 record specification (data/emcsp301.dat) and its companion
// (docs/emcsp301.md): the file the converter loads, checked line by line,
// against the companion, against the fields the converter reads, and against
// the bytes the converter reads or compares without the specification.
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

#include "emc/emc_spec.h"
#include "emc/record_builder.h"
#include "emc/record_types.h"
#include "tests/emc/source_files.h"

namespace {

// Checks the professional specification file against its companion document and against what the
// converter relies on. The file and the companion are parsed once for the whole suite into two
// Layout maps, and format faults are collected on the way instead of stopping the parse. The tests
// then compare the maps with each other, with the field list below and with fixed byte positions.
// The last two tests pass the same bytes to the real loader and record builder, so that this
// independent parser and the production code have to agree. Nothing changes the shared data after
// set-up, so the tests can run in any order.
struct Spec {
    // Counted from 0, as in the specification file. The companion gives this value as its offset
    // column, next to a 1-based start that is one higher.
    int start = 0;
    int length = 0;
    char type = 0;  // as written in the file
    std::string origin;  // from the companion: NSF, Ext or Own
};
using Layout = std::map<std::string, std::map<int, Spec>>;  // identifier -> field -> spec

std::string read_bytes(const std::filesystem::path& path) {
    // Binary mode keeps the CR LF pairs as they are. With line-end translation the fixed 15-byte
    // steps of parse_dat would drift.
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened is reported, but the run goes on with an empty string. The tests
    // that need content then fail on their own checks.
    EXPECT_TRUE(in) << "cannot read " << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::filesystem::path kDat = std::filesystem::path(SOURCE_DATA_DIR) / "emcsp301.dat";
const std::filesystem::path kDoc =
    std::filesystem::path(SOURCE_DATA_DIR).parent_path() / "docs" / "emcsp301.md";

// Guards the std::stoi calls below, which would throw on text without a number and would accept
// blanks or a sign in front of one. An empty string counts as not numeric.
bool all_digits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Parses the specification file, recording every format fault in `faults`.
Layout parse_dat(const std::string& bytes, std::vector<std::string>& faults) {
    Layout layout;
    // A line is 12 data characters, a blank, CR and LF, which makes 15 bytes. One missing or extra
    // byte shifts all later lines, so the size is checked before anything else.
    if (bytes.size() % 15 != 0) faults.push_back("file size is not a multiple of 15");
    // Only complete lines are parsed. An incomplete tail is left out here and has already been
    // reported by the size check.
    for (std::size_t pos = 0; pos + 15 <= bytes.size(); pos += 15) {
        std::string line = bytes.substr(pos, 15);
        std::string where = "line " + std::to_string(pos / 15 + 1) + " '" + line.substr(0, 12) + "'";
        // Fixed columns: identifier at 0-2, field at 3-4, start at 5-7, length at 8-10, and the
        // type at 11. "CA0020100059" gives CA0, 02, 010, 005 and 9.
        std::string id = line.substr(0, 3), fld = line.substr(3, 2), start = line.substr(5, 3),
                    len = line.substr(8, 3);
        if (line.substr(12) != " \r\n") faults.push_back(where + ": does not end in blank CR LF");
        if (emc::EMC_type_index(id) < 0) faults.push_back(where + ": unknown record type");
        // Such a line can't be stored, as the conversions below need digits. The other faults are
        // noted but the line is kept, so later tests still see it.
        if (!all_digits(fld) || !all_digits(start) || !all_digits(len)) {
            faults.push_back(where + ": number columns are not zero-padded digits");
            continue;
        }
        char type = line[11];
        // This is stricter than the loader, which also takes the X used in its own tests. The data
        // file has to keep to A, D, N and the digits.
        if (std::string("ADN0123456789").find(type) == std::string::npos)
            faults.push_back(where + ": unknown type code");
        int n = std::stoi(fld);
        if (n < 1 || n > 98) faults.push_back(where + ": field number outside 1-98");
        // emplace keeps the first description and reports the second through its false result. The
        // loader lets the last one win, so a repeated field would make the two disagree about the
        // layout.
        if (!layout[id].emplace(n, Spec{std::stoi(start), std::stoi(len), type, ""}).second)
            faults.push_back(where + ": field described twice");
    }
    return layout;
}

std::vector<std::string> split_cells(const std::string& row) {
    // "| a | b |" -> {"a", "b"}; "\|" inside a cell is a literal bar.
    std::vector<std::string> cells;
    std::string cell;
    // Starts behind the opening bar. A cell is stored only when its closing bar is met, so
    // anything after the last bar, such as a CR, is dropped.
    for (std::size_t i = 1; i < row.size(); ++i) {
        // The escaped bar is tested before the plain one; otherwise "x \\| y" would be cut into
        // two cells. A backslash before any other character is kept as text.
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
            cell += '|';
            ++i;
        } else if (row[i] == '|') {
            auto b = cell.find_first_not_of(' ');
            auto e = cell.find_last_not_of(' ');
            // A cell of blanks has no first non-blank character and becomes an empty string.
            // parse_doc relies on that to notice a missing meaning.
            cells.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return cells;
}

// The field tables of the companion: rows "| XXX-n | start | offset | length |
// type | origin | meaning | X12 use |".
Layout parse_doc(const std::string& text, std::vector<std::string>& faults) {
    Layout layout;
    std::istringstream in(text);
    std::string row;
    while (std::getline(in, row)) {
        // Picks out field rows by position: in "| CA0-12 | ..." the identifier is at 2-4 and the
        // dash at 5. The size test must come first so that the index is valid. Prose, headings and
        // separator rows fall through without a fault.
        if (row.size() < 8 || row[0] != '|' || row[5] != '-' || row.compare(0, 2, "| ") != 0) continue;
        auto cells = split_cells(row);
        // A row with the wrong number of cells is skipped silently too. If the file describes that
        // field, CompanionAgreesWithTheFile reports it as missing.
        if (cells.size() != 8 || cells[0].size() < 5 || cells[0][3] != '-') continue;
        std::string id = cells[0].substr(0, 3);
        // From here on the row is taken to be a field row, so bad numbers count as a fault. The
        // type cell must be exactly one character because only its first is stored.
        if (!all_digits(cells[0].substr(4)) || !all_digits(cells[1]) || !all_digits(cells[2]) ||
            !all_digits(cells[3]) || cells[4].size() != 1) {
            faults.push_back("malformed row: " + row);
            continue;
        }
        int n = std::stoi(cells[0].substr(4)), start1 = std::stoi(cells[1]), start0 = std::stoi(cells[2]);
        // The companion states each start twice, for example 11 and 10. The 0-based value is the
        // one kept, as it is what the file holds.
        if (start1 != start0 + 1) faults.push_back(cells[0] + ": 1-based and 0-based starts disagree");
        if (cells[6].empty()) faults.push_back(cells[0] + ": no meaning given");
        if (!layout[id].emplace(n, Spec{start0, std::stoi(cells[3]), cells[4][0], cells[5]}).second)
            faults.push_back(cells[0] + ": listed twice");
    }
    return layout;
}

// The fields the converter's sources name literally ("rt::CA0, 12"), as
// "CA0-12", from every .cpp of the given folders of the source tree.
std::set<std::string> fields_named_in_sources(const std::vector<std::string>& folders) {
    // Captures the identifier and the number, so "rt::CA0, 12" yields CA0 and 12. The blanks may
    // include a line break. Only literal numbers match; a field number held in a variable isn't
    // seen by this scan.
    const std::regex reference(R"(rt::([A-Z][A-Z0-9]{2}),\s*([0-9]+)\b)");
    std::set<std::string> named;
    for (const std::string& source : emctest::source_files(folders)) {
        for (std::sregex_iterator m(source.begin(), source.end(), reference), end; m != end; ++m)
            named.insert((*m)[1].str() + "-" + (*m)[2].str());
    }
    return named;
}

// Every field the converter reads by number, with the width its writers need
// ("field:width"). Public NSF fields keep their public width; every other
// field must be at least this wide.
const std::vector<std::pair<std::string, std::string>> kFieldsRead = {
    {"AA0",
     "2:15 13:60 15:8 16:4 17:15 21:1 34:60 35:2 36:2 38:6 39:15 41:1 42:1 43:1 48:1 49:15 "
     "50:10 51:10 52:10 53:15 54:1 55:9 56:30 57:60"},
    {"AA1", "3:80 4:2 5:80 6:2 7:80 8:2"},
    {"BA0",
     "3:3 8:1 9:30 10:30 12:30 13:30 14:30 15:30 16:30 17:30 29:60 30:10 31:1 33:15 34:30 "
     "35:9 37:3 38:3 39:3 40:3 41:3 42:3 43:3 44:30 45:3 46:30 47:3 48:15 49:10 50:2 51:30 "
     "52:3 53:1 54:1 55:1 56:1 57:60 58:60 59:35 60:25 61:10 62:30 63:3 64:30 65:3"},
    {"BA1",
     "10:2 11:9 12:10 16:2 17:9 20:60 21:60 22:35 23:25 24:9 25:1 26:30 27:3 28:3 29:3 "
     "30:10 31:30 32:3 33:30 34:3 35:10 36:55 37:55 38:30 39:55 40:55 41:30 42:10"},
    {"BA2", "2:80"},
    {"CA0",
     "3:38 8:8 9:1 14:2 15:9 16:10 18:1 21:8 22:1 31:1 33:2 34:18 35:6 36:30 37:6 38:30 "
     "40:1 41:38 42:1 43:8 44:8 45:3 46:1 47:1 48:1 49:1 50:1 51:1 52:1 53:1 54:1 55:1 "
     "56:1 57:1 58:1 59:1 60:1 61:1 62:1 63:1 64:3 65:60 66:35 67:25 68:10 69:55 70:55 "
     "71:30 72:1 73:1 74:1"},
    {"CB0", "4:60 5:35 6:25 7:55 8:55 9:30 10:2 11:9 14:3"},
    {"DA0",
     "1:3 2:2 4:1 6:3 7:30 15:1 16:1 17:2 23:1 24:8 30:1 33:30 34:30 35:2 36:60 37:35 "
     "38:25 39:10 40:60 41:30 42:60 43:60 44:30 45:1 46:1"},
    {"DA1", "7:2 8:9 40:55 41:55 42:30"},
    {"DA2", "7:2 8:9 9:10 20:3 21:55 22:55 23:30 24:60 25:10"},
    {"DAM", "6:30 7:3 8:30"},
    {"DC0", "4:5 5:5 6:5 7:5 8:5 9:8"},
    {"DC1",
     "5:2 6:5 7:12 8:12 9:2 10:5 11:12 12:12 13:2 14:5 15:12 16:12 17:2 18:5 19:12 20:12 "
     "21:2 22:5 23:12 24:12 25:2 26:5 27:12 28:12 29:2 30:5 31:12 32:12 33:2 34:5 35:12 "
     "36:12 37:2 38:5 39:12 40:12 41:2 42:5 43:12 44:12"},
    {"DC2",
     "5:3 6:12 7:3 8:12 9:3 10:12 11:3 12:12 13:3 14:12 15:3 16:12 17:3 18:12 19:3 20:12 "
     "21:3 22:12 23:3 24:12 25:3 26:12 27:3 28:12 29:3 30:12 31:3 32:12 33:3 34:12 35:3 "
     "36:12 37:3 38:12 39:3 40:12 41:3 42:12 43:3 44:12"},
    {"EA0",
     "4:1 5:1 6:1 7:8 9:1 10:2 11:2 13:1 16:8 18:8 19:8 24:1 28:8 29:8 36:1 37:1 43:2 "
     "47:30 48:8 50:1 56:18 57:30 58:1 59:3 60:3 61:3 62:2 63:2 64:30 65:7 66:7 67:7 68:7 "
     "69:7 70:7 71:7 72:7 73:7 74:7 75:7 76:7 77:5 78:5 79:3 80:8 81:1"},
    {"EA1",
     "11:30 12:8 25:8 33:8 37:30 38:8 39:8 40:8 41:2 42:2 43:2 44:2 45:2 46:2 47:2 48:2 "
     "49:2 50:2 51:2 52:2 53:10 54:10 55:60"},
    {"EA6", "4:3 5:2 6:2 7:2 8:3 9:80 10:2 11:1"},
    {"EAH", "4:80 5:3"},
    {"EAK", "4:80 5:80 6:80 7:80 8:80"},
    {"EAL", "2:4 4:4 8:3 9:1 10:60 11:35 12:25 13:10 14:55 15:55 16:30 17:2 18:9 19:3"},
    {"EAM", "2:4 6:30 7:3 8:30"},
    {"FA0",
     "5:8 6:8 7:2 8:2 9:5 10:2 11:2 12:2 19:4 20:1 23:30 31:30 34:30 36:2 40:1 41:8 42:5 "
     "44:3 45:5 46:8 47:5 68:10 69:9 70:1 72:3 74:30 75:3 76:30 77:3 78:48 79:2 80:2 81:1 "
     "82:10 83:5 84:15 85:30 86:3 87:18 88:8 89:1 90:1"},
    {"FB0",
     "21:1 22:1 23:1 38:9 39:10 40:2 41:30 42:2 43:8 44:4 45:18 46:18 47:1 48:8 49:1 50:1 "
     "51:1 52:1 53:1 54:1 55:1 56:1 57:1 58:1 59:1 60:1 61:1 62:1 63:1 64:1 65:1 66:1 67:1 "
     "68:80 69:18 70:8 71:8 72:18 73:18 74:15 75:30 76:11 77:2"},
    {"FB1", "17:30 26:3 29:2 30:18 31:6 32:30 33:6 34:30 35:60 36:60 37:35 38:25 39:10"},
    {"FC0", "6:18"},
    {"FC1", "5:5 6:30 7:48 8:2 9:2 10:2 11:2 12:2 13:12 14:12 15:6 16:8 17:80 18:12"},
    {"FC2",
     "5:5 7:2 8:5 9:12 10:12 11:2 12:5 13:12 14:12 15:2 16:5 17:12 18:12 19:2 20:5 21:12 "
     "22:12 23:2 24:5 25:12 26:12 27:2 28:5 29:12 30:12 31:2 32:5 33:12 34:12 35:2 36:5 "
     "37:12 38:12 39:2 40:5 41:12 42:12 43:2 44:5 45:12 46:12"},
    {"FD0",
     "5:2 6:5 7:2 8:5 9:2 10:5 11:2 12:5 13:1 14:8 17:1 18:3 19:8 22:8 23:3 26:30 62:2 "
     "65:2 66:2 67:2 68:2 69:8 70:8 71:8"},
    {"GA0",
     "5:3 6:1 7:1 8:1 9:1 10:1 11:1 12:1 13:1 14:1 15:1 16:1 17:4 18:40 19:40 20:80 21:80 "
     "24:1 26:1 27:55 28:55 29:30 30:2 31:9 32:3 33:60 34:55 35:55 36:30 37:2 38:9 39:3 "
     "40:2"},
    {"GC0", "5:8 6:8 11:1 12:8 14:160 15:1"},
    {"GU0",
     "4:1 6:1 7:30 16:3 17:3 19:8 20:8 21:3 22:8 23:10 24:1 26:10 27:10 28:30 29:10 30:30 "
     "31:30 32:10 33:30 34:10 35:10 36:10 37:10 38:10 39:10 40:10 41:1 42:1 43:10 44:10 "
     "45:30 50:30 51:30 52:30 53:8 54:8 55:8 56:8 57:30 58:30 59:7 60:7 61:7 62:4 63:4 "
     "64:4 65:4 66:4 67:4 68:4 69:4 70:4 71:4 72:1 73:6 74:30 75:30"},
    {"GX0",
     "1:3 4:1 5:1 6:3 10:8 11:8 12:8 14:4 17:4 18:4 19:8 20:1 22:4 23:4 24:8 26:1 27:3 "
     "30:10 35:1"},
    {"JA6", "5:3 6:2 7:2 8:2 9:3 10:80"},
    {"JAL", "2:4 5:4 9:3 10:1 11:60 12:35 13:25 14:10 15:55 16:55 17:30 18:2 19:9 20:3"},
    {"JAM", "2:4 7:30 8:3 9:30"},
    {"JAN", "7:30 8:3 9:30"},
    {"XA0", "12:18 19:18 24:18 25:18"},
    {"YA0", "1:3"},
    {"ZA0", "1:3"},
};

// Fixture that holds the parsed file and companion for all tests of the suite, with helpers to
// look up a field and to test its position.
class Emcsp301 : public ::testing::Test {
protected:
    // Runs once before the first test. The bytes must be loaded before parse_dat reads them, and
    // both parsers add to the same fault list. Nothing is asserted about the faults here;
    // FileAndCompanionParseWithoutFaults reports them.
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
    // Never fails: an undescribed field gives a shared entry with start -1 and length 0. The start
    // then matches no real offset, and callers use the zero length to detect a missing field. The
    // reference stays valid until the suite is torn down.
    static const Spec& dat(const std::string& id, int field) {
        static const Spec none{-1, 0, 0, ""};
        auto r = dat_->find(id);
        if (r == dat_->end()) return none;
        auto f = r->second.find(field);
        return f == r->second.end() ? none : f->second;
    }
    // True if the field fits completely into one of the (offset, length) ranges. With {46, 22} a
    // field at 46 may be up to 22 long, ending at 68. A field that spans two ranges fails, and so
    // does a missing one because of its zero length.
    static bool within(const Spec& f, std::initializer_list<std::pair<int, int>> ranges) {
        for (auto [offset, length] : ranges)
            if (f.length > 0 && f.start >= offset && f.start + f.length <= offset + length) return true;
        return false;
    }

    // Null until SetUpTestSuite fills them. They are static because a new fixture object is made
    // for each test, while the parsed data has to outlive them all.
    static std::string* dat_bytes_;
    static Layout* dat_;
    static Layout* doc_;
    static std::vector<std::string>* parse_faults_;
};
std::string* Emcsp301::dat_bytes_ = nullptr;
Layout* Emcsp301::dat_ = nullptr;
Layout* Emcsp301::doc_ = nullptr;
std::vector<std::string>* Emcsp301::parse_faults_ = nullptr;

TEST_F(Emcsp301, FileAndCompanionParseWithoutFaults) {
    EXPECT_FALSE(dat_bytes_->empty());
    // Each fault becomes a failure of its own, so one run lists all bad lines and rows.
    for (const auto& f : *parse_faults_) ADD_FAILURE() << f;
}

TEST_F(Emcsp301, EveryRecordTypeIsDescribedWithItsIdentifierAsField1) {
    for (int slot = 0; slot < emc::kProfessionalTypeCount; ++slot) {
        std::string id(emc::EMC_type_name(slot));
        const Spec& f = dat(id, 1);
        EXPECT_EQ(f.start, 0) << id;
        EXPECT_EQ(f.length, 3) << id;
    }
    // Together with the loop this rules out extra types: every known identifier was found, so an
    // equal count leaves no room for another.
    EXPECT_EQ(dat_->size(), static_cast<std::size_t>(emc::kProfessionalTypeCount));
}

TEST_F(Emcsp301, CompanionAgreesWithTheFile) {
    for (const auto& [id, fields] : *dat_) {
        for (const auto& [n, f] : fields) {
            auto r = doc_->find(id);
            // The end test has to come first, since the second half reads through the iterator.
            if (r == doc_->end() || !r->second.count(n)) {
                ADD_FAILURE() << id << "-" << n << " missing from the companion";
                continue;
            }
            const Spec& d = r->second.at(n);
            EXPECT_EQ(d.start, f.start) << id << "-" << n;
            EXPECT_EQ(d.length, f.length) << id << "-" << n;
            EXPECT_EQ(d.type, f.type) << id << "-" << n;
        }
    }
    // The opposite direction: a field that only the companion lists gives length 0 from dat() and
    // fails here.
    for (const auto& [id, fields] : *doc_)
        for (const auto& [n, f] : fields)
            EXPECT_GE(dat(id, n).length, 1) << id << "-" << n << " in the companion only";
}

TEST_F(Emcsp301, FieldsNeitherOverlapNorPassTheLineLimit) {
    for (const auto& [id, fields] : *dat_) {
        std::vector<std::pair<int, int>> spans;  // start, field
        for (const auto& [n, f] : fields) {
            EXPECT_GE(f.length, 1) << id << "-" << n;
            // The end of a field, start plus length, may reach 994 but not pass it.
            EXPECT_LE(f.start + f.length, 994) << id << "-" << n;
            spans.emplace_back(f.start, n);
        }
        // After sorting by start it is enough to compare neighbours: if each field ends no later
        // than the next one begins, no two fields can overlap. A field at 10 with length 5 may be
        // followed directly by one at 15.
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 1; i < spans.size(); ++i) {
            const Spec& a = fields.at(spans[i - 1].second);
            EXPECT_LE(a.start + a.length, spans[i].first)
                << id << "-" << spans[i - 1].second << " overlaps " << id << "-" << spans[i].second;
        }
    }
}

TEST_F(Emcsp301, EveryFieldTheConverterReadsIsPresentAndWideEnough) {
    // The list must name every field the sources name: a field read by a
    // new writer and missing here would go unchecked.
    std::set<std::string> unlisted = fields_named_in_sources({"prof", "x12out"});
    // If the scan found nothing, for example because a folder moved, the final loop would have
    // nothing to report and the test would pass without checking anything.
    ASSERT_FALSE(unlisted.empty());
    // Field 1, the record identifier, is there whenever the record is.
    std::erase_if(unlisted, [](const std::string& field) { return field.ends_with("-1"); });
    for (const auto& [id, list] : kFieldsRead) {
        std::istringstream in(list);
        std::string item;
        while (in >> item) {
            // An item such as "13:60" is field 13 with a needed width of 60.
            int n = std::stoi(item.substr(0, item.find(':')));
            // Strikes the listed field off the set found in the sources. Erasing a name that isn't
            // there does nothing, so the list may also hold fields that the pattern can't find.
            unlisted.erase(id + "-" + std::to_string(n));
            int width = std::stoi(item.substr(item.find(':') + 1));
            const Spec& f = dat(id, n);
            if (f.length == 0) {
                ADD_FAILURE() << id << "-" << n << " is read by the converter but not described";
                continue;
            }
            // Empty if the companion doesn't know the field, and then the width is checked as
            // well. Only NSF fields are exempt, because their public width may be smaller than the
            // writers could use.
            std::string origin = doc_->count(id) && doc_->at(id).count(n) ? doc_->at(id).at(n).origin : "";
            if (origin != "NSF") {
                EXPECT_GE(f.length, width) << id << "-" << n << " (" << origin << ")";
            }
        }
    }
    // What is left was named in a source but never struck off by the list.
    for (const std::string& field : unlisted) ADD_FAILURE() << field << " is read by the converter but not listed";
}

TEST_F(Emcsp301, HeaderBytesReadRawLieInTheirFields) {
    // The EMC version at 245-247 lies inside AA0-19 ("00301" at 243-247).
    const Spec& version = dat("AA0", 19);
    // The field must begin at or before 245 and end at or after 248 to cover bytes 245-247.
    // Starting at 243 with length 5 it ends exactly at 248.
    EXPECT_LE(version.start, 245);
    EXPECT_GE(version.start + version.length, 248);
    // The four delimiter codes at 444-451, one field each.
    for (int k = 0; k < 4; ++k) {
        // Fields 44 to 47 follow each other in steps of two, so the last one, with k = 3, starts
        // at 450 and ends with byte 451.
        const Spec& d = dat("AA0", 44 + k);
        EXPECT_EQ(d.start, 444 + 2 * k) << "AA0-" << 44 + k;
        EXPECT_EQ(d.length, 2) << "AA0-" << 44 + k;
    }
    // AA0-48 is blanked through its first byte: no other field starts there.
    for (const auto& [n, f] : dat_->at("AA0")) {
        if (n != 48) {
            EXPECT_NE(f.start, dat("AA0", 48).start) << "AA0-" << n;
        }
    }
}

TEST_F(Emcsp301, BillingProviderFieldsLieInTheComparedRanges) {
    // The pairs are offset and length, so the BA0 ranges cover bytes 3-17, 46-67, 74-229, 380-390,
    // 444-538 and 554-597. A listed field that moved outside them would no longer take part in the
    // comparison.
    for (int n : {2, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 30, 31, 35, 37, 38, 39, 40, 41,
                  42, 43, 44, 45, 46, 47, 49, 50, 53, 55, 56})
        EXPECT_TRUE(within(dat("BA0", n), {{3, 15}, {46, 22}, {74, 156}, {380, 11}, {444, 95}, {554, 44}}))
            << "BA0-" << n;
    for (int n : {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 28, 29, 36, 38, 39, 41, 42})
        EXPECT_TRUE(within(dat("BA1", n), {{34, 202}, {320, 189}})) << "BA1-" << n;
}

TEST_F(Emcsp301, AmbulanceAndChiropracticFieldsMatchTheComparedBytes) {
    // Maps a GA0 field to its exact start and length. These are bytes looked at directly, so lying
    // within a range isn't enough.
    const std::map<int, std::pair<int, int>> ga0 = {{5, {39, 3}},  {6, {42, 1}},  {7, {43, 1}},
                                                    {8, {44, 1}},  {9, {45, 1}},  {10, {46, 1}},
                                                    {14, {50, 1}}, {15, {51, 1}}, {16, {52, 1}},
                                                    {24, {299, 1}}, {26, {320, 1}}};
    for (auto [n, pos] : ga0) {
        EXPECT_EQ(dat("GA0", n).start, pos.first) << "GA0-" << n;
        EXPECT_EQ(dat("GA0", n).length, pos.second) << "GA0-" << n;
    }
    // Fields 17 to 21 are compared as one block, bytes 53 to 296, so their exact places inside it
    // don't matter here.
    for (int n = 17; n <= 21; ++n) EXPECT_TRUE(within(dat("GA0", n), {{53, 244}})) << "GA0-" << n;
    EXPECT_EQ(dat("GC0", 11).start, 74);
    EXPECT_TRUE(within(dat("GC0", 14), {{84, 161}}));
    // Field 14 takes 160 of the 161 bytes from 84 on. As fields may not overlap, one byte remains
    // for field 15.
    EXPECT_EQ(dat("GC0", 14).length, 160);
    EXPECT_TRUE(within(dat("GC0", 15), {{84, 161}}));
    // GC0-12 must stay out of the compared bytes. A missing field would pass this line too, but
    // the field list above requires it to be present.
    EXPECT_FALSE(within(dat("GC0", 12), {{74, 1}, {84, 161}}));
}

TEST_F(Emcsp301, TheLoaderSeesWhatTheFileSays) {
    emc::EmcSpec spec(emc::Dialect::Professional);
    spec.load_text(*dat_bytes_);
    for (const auto& [id, fields] : *dat_) {
        int type = emc::EMC_type_index(id);
        for (const auto& [n, f] : fields) {
            // Only start and length are compared in this loop. The type would differ for digits,
            // since this parser keeps the character '2' and the loader stores the number 2.
            const emc::FieldSpec& loaded = spec.field(type, n);
            EXPECT_EQ(loaded.start, f.start) << id << "-" << n;
            EXPECT_EQ(loaded.length, f.length) << id << "-" << n;
        }
    }
    const emc::FieldSpec& charge = spec.field(emc::rt::FA0, 87);
    EXPECT_EQ(charge.type, 2);  // a digit type code is stored as its value
}

TEST_F(Emcsp301, ExampleFileIsItsDescriptionBuiltByThisSpecification) {
    const auto examples = std::filesystem::path(SOURCE_DATA_DIR).parent_path() / "examples" / "professional";
    emc::EmcSpec spec(emc::Dialect::Professional);
    spec.load_text(*dat_bytes_);
    // Rebuilds the example from its text description. Any change to the specification or to the
    // builder that moves a byte shows up as a difference from the stored file.
    auto built = emc::build_trans_dat(spec, read_bytes(examples / "trans.txt"));
    // The streamed text is evaluated only if the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(built.warnings.empty()) << built.warnings.front();
    const std::string file = read_bytes(examples / "TRANS.DAT");
    EXPECT_EQ(built.bytes, file) << "examples/professional/TRANS.DAT is out of date";
    // What the converter reads before it loads any specification.
    ASSERT_GT(file.size(), 452u);
    EXPECT_EQ(file.substr(0, 3), "AA0");
    EXPECT_EQ(file.substr(245, 3), "301");
    // The four two-byte delimiter codes, AA0-44 to AA0-47, are all blank in the example.
    EXPECT_EQ(file.substr(444, 8), "        ");
    EXPECT_EQ(built.records, 53);
}

}  // namespace
