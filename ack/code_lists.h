// SPDX-License-Identifier: Apache-2.0
// The public X12 code lists an acknowledgement answers with, each code with
// its meaning in words: TA104 and TA105 of the TA1, the segment (IK304 /
// AK304), element (IK403 / AK403) and transaction set (IK502 / AK502) error
// codes, the set and group statuses (IK501 / AK501, AK901) and the group
// error codes (AK905). The lists live in ack/data/*.tsv (one code a line:
// code, tab, meaning; "#" starts a comment line) and are compiled in.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ack {

enum class CodeList {
    InterchangeStatus,   // TA104
    InterchangeNote,     // TA105
    SegmentError,        // IK304, AK304
    ElementError,        // IK403, AK403
    Status,              // IK501, AK501, AK901
    SetError,            // IK502-IK506, AK502-AK506
    GroupError,          // AK905-AK909
};

// Meaning of a code that no list holds.
inline constexpr std::string_view kUnknownCode = "*** Code Description Not Available ***";

class CodeLists {
public:
    // The compiled-in lists.
    CodeLists();

    // The meaning of a code, or nullptr when the list does not hold it.
    const std::string* Find(CodeList list, std::string_view code) const;
    // The meaning, or kUnknownCode.
    std::string Describe(CodeList list, std::string_view code) const;

    // Parses one list text (the format of the .tsv files). Throws
    // std::invalid_argument naming the line when a line has no tab, an empty
    // code or meaning, or repeats a code.
    static std::map<std::string, std::string, std::less<>> Parse(std::string_view name, std::string_view text);

private:
    std::vector<std::map<std::string, std::string, std::less<>>> lists_;
};

// The compiled-in texts: file name without extension, content.
const std::vector<std::pair<std::string_view, std::string_view>>& CodeListTexts();

}  // namespace ack
