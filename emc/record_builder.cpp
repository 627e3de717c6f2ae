// SPDX-License-Identifier: Apache-2.0
#include "emc/record_builder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>

namespace emc {

namespace {

// Turns a text description of records into the bytes of a TRANS.DAT. build_trans_dat goes through
// the description line by line: an unindented line names a record and starts a RecordBuilder, the
// indented lines below it fill that record by field number or raw offset, and the next record line
// or the end of the text writes it out with CR LF. RecordBuilder starts from a blank line that
// carries the identifier and pads each value to the width the EmcSpec gives. A description that
// cannot be understood throws DescriptionError with its line number; input that can still be
// written gives a warning.
constexpr std::size_t kProfessionalMinLine = 320;   // NSF record length
constexpr std::size_t kInstitutionalMinLine = 192;  // UB-92 record length

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Zoned sign characters that may replace the last digit of an amount.
bool is_overpunch(char c) { return c == '{' || c == '}' || (c >= 'A' && c <= 'R'); }

// Digits, optionally ending in a zoned sign character after at least one digit.
bool looks_numeric(std::string_view v) {
    if (v.empty()) return false;
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
        if (!is_digit(v[i])) return false;
    // "1250" and "125{" pass; "{" alone and "12.50" do not, and are then padded as text.
    char last = v.back();
    return is_digit(last) || (v.size() >= 2 && is_overpunch(last));
}

std::string identifier_of(const EmcSpec& spec, RecordType type) { return record_type_name(spec.dialect(), type); }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Record type named by an identifier in a description, or nullopt.
std::optional<RecordType> type_of_identifier(const EmcSpec& spec, std::string_view id) {
    if (spec.dialect() == Dialect::Professional) {
        if (id.size() != 3) return std::nullopt;
        int slot = EMC_type_index(id);
        if (slot < 0) return std::nullopt;
        return slot;
    }
    // Exactly two digits are taken: "01" is accepted and "1" is not. "60" gives 6 * 10 + 0 = 60,
    // which is then turned into its slot.
    if (id.size() != 2 || !is_digit(id[0]) || !is_digit(id[1])) return std::nullopt;
    int slot = inst_type_slot((id[0] - '0') * 10 + (id[1] - '0'));
    if (slot < 0) return std::nullopt;
    return slot;
}

bool is_header_type(const EmcSpec& spec, RecordType type) {
    if (spec.dialect() == Dialect::Professional) return type == rt::AA0 || type == rt::AA1;
    int number = inst_type_number(type);
    return number == 1 || number == 2;
}

bool is_file_header(const EmcSpec& spec, RecordType type) {
    if (spec.dialect() == Dialect::Professional) return type == rt::AA0;
    return inst_type_number(type) == 1;
}

std::string field_name(const RecordBuilder& record, int field) {
    return record.identifier() + "-" + std::to_string(field);
}

}  // namespace

bool is_numeric_type(char type_code) {
    // The codes 0 to 9 are byte values, not the characters '0' to '9': '0' is 48 and fails the
    // test. The cast keeps a negative char from passing as <= 9.
    const auto code = static_cast<unsigned char>(type_code);
    return code <= 9 || code == 'N';
}

RecordBuilder::RecordBuilder(const EmcSpec& spec, RecordType type)
    : spec_(spec), type_(type), identifier_(identifier_of(spec, type)) {
    std::size_t reach = spec.dialect() == Dialect::Professional ? kProfessionalMinLine
                                                                : kInstitutionalMinLine;
    // The line is made long enough for the furthest field of this type. Starts count from 0, so a
    // field at 317 of length 10 stretches a 320 character line to 327.
    for (int n = 1; n < EmcSpec::kFieldSlots; ++n) {
        const FieldSpec& f = spec.field(type, n);
        if (f.length > 0) reach = std::max(reach, static_cast<std::size_t>(f.start + f.length));
    }
    line_.assign(reach, ' ');
    line_.replace(0, identifier_.size(), identifier_);
}

// Pads the value to the full field width, so that nothing of an earlier value stays behind. A
// value that is too long keeps its leading characters and the result is false. In a numeric field
// of length 7, "125{" becomes "000125{", while "12.50" is followed by two blanks. An empty value
// blanks the field, or fills it with zeros under Align::Right.
bool RecordBuilder::set(int field, std::string_view value, Align align) {
    const FieldSpec& f = spec_.field(type_, field);
    if (field < 1 || field >= EmcSpec::kFieldSlots || f.length <= 0)
        throw std::invalid_argument("no field " + field_name(*this, field) +
                                    " in the record specification");
    const std::size_t length = static_cast<std::size_t>(f.length);
    const bool fits = value.size() <= length;
    if (!fits) value = value.substr(0, length);

    bool right = align == Align::Right ||
                 (align == Align::ByType && is_numeric_type(f.type) && looks_numeric(value));
    std::string text;
    if (right)
        text = std::string(length - value.size(), '0') + std::string(value);
    else
        text = std::string(value) + std::string(length - value.size(), ' ');
    set_raw(static_cast<std::size_t>(f.start), text);
    return fits;
}

// Works without the specification: the line grows when the bytes reach past its end, with blanks
// in any gap, and never shrinks. Four bytes at offset 330 of a 320 character line make it 334
// long.
void RecordBuilder::set_raw(std::size_t offset, std::string_view bytes) {
    if (line_.size() < offset + bytes.size()) line_.resize(offset + bytes.size(), ' ');
    line_.replace(offset, bytes.size(), bytes);
}

DescriptionError::DescriptionError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

TransDatFile build_trans_dat(const EmcSpec& spec, std::string_view description) {
    TransDatFile out;
    const std::size_t max_line = spec.dialect() == Dialect::Professional ? kMaxProfessionalLine
                                                                         : kMaxInstitutionalLine;
    std::optional<RecordBuilder> current;
    int current_line = 0;
    std::set<int> fields_seen;
    int first_header_group = -1;  // records in the first file header group
    int header_group = 0;         // records in the header group being read
    int header_group_line = 0;
    bool in_header_group = false;

    auto warn = [&](int line, const std::string& text) {
        out.warnings.push_back("line " + std::to_string(line) + ": " + text);
    };
    // The first group to end sets the measure, and later ones are compared with it, not with each
    // other: after a first group of 2 records, one of 3 warns and one of 1 does not. Calling this
    // outside a group does nothing.
    auto end_header_group = [&]() {
        if (!in_header_group) return;
        in_header_group = false;
        if (first_header_group < 0) {
            first_header_group = header_group;
        } else if (header_group > first_header_group) {
            warn(header_group_line,
                 "this file header group has " + std::to_string(header_group) +
                     " records, more than the first one's " + std::to_string(first_header_group) +
                     ": the converter stores the batch over its last records");
        }
    };
    // Does nothing before the first record, so each record line can call it. A line over the limit
    // is still written, with a warning; the CR LF is not counted in its length.
    auto flush = [&]() {
        if (!current) return;
        if (current->line().size() > max_line)
            warn(current_line, current->identifier() + " line of " +
                                   std::to_string(current->line().size()) +
                                   " characters is longer than the converter accepts (" +
                                   std::to_string(max_line) + ")");
        out.bytes += current->line();
        out.bytes += "\r\n";
        ++out.records;
        current.reset();
    };

    int line_no = 0;
    std::size_t pos = 0;
    // With <=, a description ending in a line end yields one more empty line, which is skipped;
    // pos then passes the size and the loop ends.
    while (pos <= description.size()) {
        std::size_t nl = description.find('\n', pos);
        if (nl == std::string_view::npos) nl = description.size();
        std::string_view line = description.substr(pos, nl - pos);
        pos = nl + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::string_view body = trim(line);
        if (body.empty() || body.front() == '#') continue;

        // Indentation is what tells a field line from a record line, so the untrimmed line is
        // tested here, not body.
        if (line.front() != ' ' && line.front() != '\t') {
            // A record line: identifier, optionally a comment.
            std::size_t end = body.find_first_of(" \t");
            std::string_view id = body.substr(0, end);
            std::string_view rest = end == std::string_view::npos ? std::string_view{}
                                                                  : trim(body.substr(end));
            if (!rest.empty() && rest.front() != '#')
                throw DescriptionError(line_no, "unexpected text after record identifier " +
                                                    std::string(id));
            auto type = type_of_identifier(spec, id);
            if (!type) throw DescriptionError(line_no, "unknown record identifier " + std::string(id));
            // The record before must be written first: the test below relies on out.records, which
            // would still be 0 at the second record.
            flush();
            if (out.records == 0 && !is_file_header(spec, *type))
                warn(line_no, "the file does not begin with its file header record");
            if (is_file_header(spec, *type)) {
                // A file header also closes a group that is still open, so two headers in a row
                // count as two groups.
                end_header_group();
                in_header_group = true;
                header_group = 0;
                header_group_line = line_no;
            } else if (in_header_group && !is_header_type(spec, *type)) {
                end_header_group();
            }
            if (in_header_group) ++header_group;
            current.emplace(spec, *type);
            current_line = line_no;
            fields_seen.clear();
            continue;
        }

        // A field line: <field>|@<offset> <op> <value>
        if (!current) throw DescriptionError(line_no, "field line before the first record line");
        // The first '=' splits the line, so a value may hold further ones: "3 = A=B" sets field 3
        // to "A=B".
        std::size_t op = body.find('=');
        if (op == std::string_view::npos)
            throw DescriptionError(line_no, "expected '<field> = <value>'");
        std::string_view target = trim(body.substr(0, op));
        Align align = Align::ByType;
        std::size_t value_start = op + 1;
        // The alignment mark must follow the '=' directly; after a blank, '<' or '>' belongs to
        // the value.
        if (value_start < body.size() && (body[value_start] == '<' || body[value_start] == '>')) {
            align = body[value_start] == '<' ? Align::Left : Align::Right;
            ++value_start;
        }
        std::string_view rest = trim(body.substr(value_start));
        std::string_view value;
        // Quotes keep outer blanks and a '#' in the value. The next quote ends it, so a quoted
        // value cannot hold one itself.
        if (!rest.empty() && rest.front() == '"') {
            std::size_t close = rest.find('"', 1);
            if (close == std::string_view::npos)
                throw DescriptionError(line_no, "unterminated quoted value");
            value = rest.substr(1, close - 1);
            std::string_view after = trim(rest.substr(close + 1));
            if (!after.empty() && after.front() != '#')
                throw DescriptionError(line_no, "unexpected text after the quoted value");
        } else {
            // An unquoted value ends where a comment starts: a '#' at its
            // beginning or after a blank.
            std::size_t hash = 0;
            // "APT#4 #note" gives "APT#4", as the first '#' follows no blank.
            while (hash < rest.size() &&
                   !(rest[hash] == '#' && (hash == 0 || rest[hash - 1] == ' ' || rest[hash - 1] == '\t')))
                ++hash;
            value = trim(rest.substr(0, hash));
        }

        bool raw = !target.empty() && target.front() == '@';
        std::string_view digits = raw ? target.substr(1) : target;
        // Three digits at most keep std::stoi within range and limit a raw offset to 999.
        if (digits.empty() || digits.size() > 3 ||
            !std::all_of(digits.begin(), digits.end(), is_digit))
            throw DescriptionError(line_no, "expected a field number or @offset before '='");
        int number = std::stoi(std::string(digits));
        if (raw) {
            if (align != Align::ByType)
                throw DescriptionError(line_no, "a raw offset takes '=' only");
            // Raw bytes are not entered in fields_seen, so they may overlay a field already set,
            // or the identifier at offset 0.
            current->set_raw(static_cast<std::size_t>(number), value);
            continue;
        }
        if (number < 1 || number > 98)
            throw DescriptionError(line_no, "field numbers run from 1 to 98");
        if (!fields_seen.insert(number).second)
            throw DescriptionError(line_no, field_name(*current, number) + " given twice");
        // Looked up before set is called, so that a missing field is reported with its line number
        // instead of as set's std::invalid_argument.
        const FieldSpec& f = spec.field(current->type(), number);
        if (f.length <= 0)
            throw DescriptionError(line_no, "no field " + field_name(*current, number) +
                                                " in the record specification");
        // set shortens its own copy of the view, so value.size() is still the length before the
        // cut.
        if (!current->set(number, value, align))
            warn(line_no, field_name(*current, number) + ": value of " +
                              std::to_string(value.size()) + " characters cut to " +
                              std::to_string(f.length));
    }
    // No record line follows the last record, so it is written here; a header group that runs to
    // the end of the text is likewise compared now.
    flush();
    end_header_group();
    return out;
}

}  // namespace emc
