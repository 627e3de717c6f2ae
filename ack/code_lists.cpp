// SPDX-License-Identifier: Apache-2.0
#include "ack/code_lists.h"

#include <array>
#include <stdexcept>

namespace ack {

namespace {

// File names of the lists, in the order of CodeList.
constexpr std::array<std::string_view, 7> kListFiles = {"ta1_status",  "ta1_note",
                                                        "segment_error", "element_error",
                                                        "acknowledgment_status", "set_error",
                                                        "group_error"};

}  // namespace

// Cuts one line after another off the front of the text. Blank and comment lines are counted too,
// so the number in a message is that of the line in the file.
std::map<std::string, std::string, std::less<>> CodeLists::Parse(std::string_view name, std::string_view text) {
    std::map<std::string, std::string, std::less<>> codes;
    int line_number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line feed has to be handled apart: npos + 1 wraps to 0, which
        // would remove nothing and repeat the line forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t tab = line.find('\t');
        const std::string where = std::string(name) + ".tsv line " + std::to_string(line_number);
        // Only the first tab separates, so a meaning may itself contain tabs.
        if (tab == std::string_view::npos || tab == 0 || tab + 1 == line.size()) {
            throw std::invalid_argument(where + ": expected code, tab, meaning");
        }
        if (!codes.emplace(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))).second) {
            throw std::invalid_argument(where + ": code repeated");
        }
    }
    return codes;
}

CodeLists::CodeLists() : lists_(kListFiles.size()) {
    for (const auto& [name, text] : CodeListTexts()) {
        // The index in kListFiles becomes the index in lists_, which Find takes from the
        // enumerator. Texts under a name not in kListFiles are passed over unparsed.
        for (std::size_t i = 0; i < kListFiles.size(); ++i) {
            if (kListFiles[i] == name) lists_[i] = Parse(name, text);
        }
    }
    for (std::size_t i = 0; i < kListFiles.size(); ++i) {
        // A list with nothing but comments counts as missing too.
        if (lists_[i].empty()) throw std::logic_error("code list " + std::string(kListFiles[i]) + " is missing");
    }
}

// The pointer leads into the map held by this object and must not outlive it.
const std::string* CodeLists::Find(CodeList list, std::string_view code) const {
    const auto& codes = lists_[static_cast<std::size_t>(list)];
    const auto it = codes.find(code);
    return it == codes.end() ? nullptr : &it->second;
}

std::string CodeLists::Describe(CodeList list, std::string_view code) const {
    const std::string* meaning = Find(list, code);
    return meaning != nullptr ? *meaning : std::string(kUnknownCode);
}

}  // namespace ack
