// SPDX-License-Identifier: Apache-2.0
// Builders for small EMC inputs: a record specification with a uniform field
// layout and record lines placed by field number or by raw offset.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "emc/claim_table.h"
#include "emc/emc_spec.h"

namespace emctest {

// Uniform layout: field 1 is the record identifier (3 characters
// professional, 2 institutional); field n >= 2 starts at id + 10 * (n - 2)
// and is 10 characters long.
inline int field_start(emc::Dialect d, int field) {
    const int id = d == emc::Dialect::Professional ? 3 : 2;
    return field == 1 ? 0 : id + 10 * (field - 2);
}

inline emc::EmcSpec uniform_spec(emc::Dialect d) {
    emc::EmcSpec spec(d);
    const int types = emc::type_slot_count(d);
    const int id = d == emc::Dialect::Professional ? 3 : 2;
    for (int t = 0; t < types; ++t) {
        spec.set_field(t, 1, {0, id, 'X'});
        for (int f = 2; f <= 98; ++f) spec.set_field(t, f, {field_start(d, f), 10, 'X'});
    }
    return spec;
}

// A record line: `id`, then each text at its offset (blanks between).
inline std::string raw(std::string_view id, std::initializer_list<std::pair<int, std::string_view>> parts) {
    std::string line(id);
    for (auto& [offset, text] : parts) {
        if (line.size() < static_cast<std::size_t>(offset) + text.size())
            line.resize(static_cast<std::size_t>(offset) + text.size(), ' ');
        line.replace(static_cast<std::size_t>(offset), text.size(), text);
    }
    return line;
}

// A record line with texts placed at field positions of the uniform layout.
inline std::string prof(std::string_view id, std::initializer_list<std::pair<int, std::string_view>> fields = {}) {
    std::string line(id);
    for (auto& [field, text] : fields) {
        auto offset = static_cast<std::size_t>(field_start(emc::Dialect::Professional, field));
        if (line.size() < offset + text.size()) line.resize(offset + text.size(), ' ');
        line.replace(offset, text.size(), text);
    }
    return line;
}

inline std::string inst(std::string_view type, std::initializer_list<std::pair<int, std::string_view>> fields = {}) {
    std::string line(type);
    for (auto& [field, text] : fields) {
        auto offset = static_cast<std::size_t>(field_start(emc::Dialect::Institutional, field));
        if (line.size() < offset + text.size()) line.resize(offset + text.size(), ' ');
        line.replace(offset, text.size(), text);
    }
    return line;
}

// Places a text at a field position of the uniform layout in a line.
inline void place(std::string& line, emc::Dialect d, int field, std::string_view text) {
    auto offset = static_cast<std::size_t>(field_start(d, field));
    if (line.size() < offset + text.size()) line.resize(offset + text.size(), ' ');
    line.replace(offset, text.size(), text);
}

// The lines joined with a line end after each.
inline std::string file_of(const std::vector<std::string>& lines, std::string_view eol = "\r\n") {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += eol;
    }
    return out;
}

// Reads all claim groups of a text; the table keeps the last one.
inline int count_claims(emc::ClaimTable& table, const std::string& text) {
    std::istringstream in(text);
    int n = 0;
    while (table.read_EMC_claim(in) == 0) ++n;
    return n;
}

}  // namespace emctest
