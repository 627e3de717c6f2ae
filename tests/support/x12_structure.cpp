// SPDX-License-Identifier: Apache-2.0
#include "tests/support/x12_structure_check.h"

#include <cctype>
#include <cstdio>
#include <optional>

namespace testsupport {

namespace {

// The data widths add up to 86; with the three letters of "ISA", 16 separators and the terminator
// that makes the 106 of kIsaLength. A change to one constant has to fit the other.
constexpr int kIsaWidths[16] = {2, 10, 2, 10, 2, 15, 2, 15, 6, 4, 1, 5, 9, 1, 1, 1};
constexpr std::size_t kIsaLength = 106;

// The segment identifiers of the envelope and of the transaction sets this
// system writes (837 professional and institutional, 004010 and 005010) or
// reads (277, 999, 997, TA1).
constexpr std::string_view kSegmentIds[] = {
    "ISA", "IEA", "GS",  "GE",  "ST",  "SE",  "TA1", "BHT", "REF", "NM1", "N2",  "N3",  "N4",  "PER",
    "PRV", "HL",  "SBR", "PAT", "DMG", "CUR", "CLM", "DTP", "DN1", "DN2", "PWK", "CN1", "AMT", "K3",
    "NTE", "CR1", "CR2", "CR3", "CR4", "CR5", "CR6", "CR7", "CR8", "CRC", "HI",  "HCP", "QTY", "MEA",
    "CL1", "UR",  "LX",  "SV1", "SV2", "SV3", "SV4", "SV5", "SV6", "SV7", "TOO", "PS1", "HSD", "LIN",
    "CTP", "SVD", "CAS", "LQ",  "FRM", "OI",  "MIA", "MOA", "IMM", "DSB", "TRN", "STC", "SVC", "AK1",
    "AK2", "AK3", "AK4", "AK5", "AK9", "IK3", "IK4", "IK5", "CTX"};

// Exact, case-sensitive match against the whole list. An empty identifier, as in a segment that
// starts with its separator, matches nothing and so counts as unknown.
bool known_segment_id(std::string_view id) {
    for (std::string_view known : kSegmentIds) {
        if (id == known) return true;
    }
    return false;
}

// Accepts digits only, so a sign, a blank or empty text gives nullopt, while leading zeros pass:
// "007" gives 7. The limit of 18 digits keeps the sum from wrapping where unsigned long has 64
// bits.
std::optional<unsigned long> as_number(const std::string& text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    unsigned long value = 0;
    for (char c : text) {
        // The cast is needed because std::isdigit is undefined for negative values, which a plain
        // char can hold for bytes above 127.
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value;
}

// Returns at least one part, even for empty input, which is why callers may read el[0] unchecked.
// Empty parts are kept, so positions match element numbers: "SE**0001" gives "SE", "", "0001", and
// index 2 is still SE02.
std::vector<std::string> split(std::string_view segment, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = segment.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(segment.substr(start));
            return parts;
        }
        parts.emplace_back(segment.substr(start, at - start));
        start = at + 1;
    }
}

// Follows the envelope through one text. The caller passes the segments in order to segment() or
// empty_segment(), then calls finish() once. Opening segments store their control number and reset
// the counts below them; trailers compare against these. After a nesting problem the state moves
// on as if the missing trailer had been there, so one mistake does not repeat on each later
// segment. The problems vector is held by reference and must outlive the checker.
class Checker {
public:
    explicit Checker(std::vector<std::string>& problems) : problems_(problems) {}

    // Envelope segments return early because their handlers keep the counts themselves. What is
    // left is body content, which counts towards SE01 only inside an open set. An unknown
    // identifier is reported but still counted, so it does not cause a second, false SE01 problem.
    void segment(const std::vector<std::string>& el) {
        ++number_;
        const std::string& id = el[0];
        if (id == "ISA") return isa(el);
        if (id == "GS") return gs(el);
        if (id == "ST") return st(el);
        if (id == "SE") return se(el);
        if (id == "GE") return ge(el);
        if (id == "IEA") return iea(el);
        if (!known_segment_id(id)) problem(id, "unknown segment identifier '" + id + "'");
        if (!in_st_) {
            problem(id, "segment outside a transaction set");
            return;
        }
        ++segments_in_st_;
        if (id == "HL") hl(el);
    }

    // Advances the position in the text but not segments_in_st_, so a doubled terminator inside a
    // set does not change the expected SE01.
    void empty_segment() {
        ++number_;
        problems_.push_back("segment " + std::to_string(number_) + ": empty segment");
    }

    // Needed because a missing trailer at the very end has no later segment to reveal it. Open
    // levels are listed from the innermost outwards.
    void finish() {
        if (in_st_) problems_.push_back("end of text: transaction set '" + st02_ + "' has no SE");
        if (in_gs_) problems_.push_back("end of text: functional group '" + gs06_ + "' has no GE");
        if (in_isa_) problems_.push_back("end of text: interchange '" + isa13_ + "' has no IEA");
    }

    void problem(const std::string& id, const std::string& text) {
        problems_.push_back("segment " + std::to_string(number_) + " (" + id + "): " + text);
    }

private:
    // Reads a missing element as empty text, so a segment cut short, such as "SE*5", ends in a
    // reported mismatch and not in an access past the vector.
    static std::string at(const std::vector<std::string>& el, std::size_t i) {
        return i < el.size() ? el[i] : std::string();
    }

    // A count element compared with what was counted.
    void check_count(const std::vector<std::string>& el, const char* name, std::size_t index,
                     unsigned long counted, const char* container, const char* unit) {
        // The comparison is numeric, so a count of "03" equals 3. A missing element arrives as
        // empty text and is reported as not a number.
        const std::string text = at(el, index);
        auto value = as_number(text);
        if (!value) {
            problem(el[0], std::string(name) + " '" + text + "' is not a number");
        } else if (*value != counted) {
            problem(el[0], std::string(name) + " is " + text + " but " + container + " has " +
                               std::to_string(counted) + " " + unit);
        }
    }

    // Control numbers are compared as text, character by character: "0001" and "1" differ although
    // the numbers are equal.
    void check_same(const std::vector<std::string>& el, const char* name, std::size_t index,
                    const std::string& expected, const char* what) {
        const std::string text = at(el, index);
        if (text != expected) {
            problem(el[0], std::string(name) + " '" + text + "' differs from " + what + " '" + expected + "'");
        }
    }

    void isa(const std::vector<std::string>& el) {
        if (in_isa_) problem("ISA", "interchange '" + isa13_ + "' is still open (no IEA)");
        in_isa_ = true;
        // A group or set left open by the previous interchange is dropped here without a message
        // of its own; the report about the open interchange stands for all of them.
        in_gs_ = in_st_ = false;
        isa13_ = at(el, 13);
        groups_ = 0;
    }

    // Opens the group even after reporting a problem, so the segments that follow are judged
    // against this GS. The set count restarts here, while groups_ goes on until the next ISA.
    void gs(const std::vector<std::string>& el) {
        if (!in_isa_) problem("GS", "functional group outside an interchange");
        if (in_gs_) problem("GS", "functional group '" + gs06_ + "' is still open (no GE)");
        if (in_st_) problem("GS", "transaction set '" + st02_ + "' is still open (no SE)");
        in_gs_ = true;
        in_st_ = false;
        gs06_ = at(el, 6);
        ++groups_;
        sets_ = 0;
    }

    void st(const std::vector<std::string>& el) {
        if (!in_gs_) problem("ST", "transaction set outside a functional group");
        if (in_st_) problem("ST", "transaction set '" + st02_ + "' is still open (no SE)");
        in_st_ = true;
        st02_ = at(el, 2);
        // Starts at 1 because ST counts itself. For ST, BHT, SE the count goes 1, 2, 3, and SE01
        // must be 3.
        segments_in_st_ = 1;
        ++sets_;
        // HL numbering restarts in each set, and a parent may not point into an earlier set.
        hl_ids_.clear();
    }

    void hl(const std::vector<std::string>& el) {
        const std::string id = at(el, 1);
        // The expected number comes from the position, not from the previous HL01. For 1, 3, 3
        // only the second HL is reported: it should be 2, and the third is back in step.
        const std::string expected = std::to_string(hl_ids_.size() + 1);
        if (id != expected) problem("HL", "HL01 is '" + id + "', expected " + expected);
        const std::string parent = at(el, 2);
        if (!parent.empty()) {
            bool known = false;
            for (const std::string& earlier : hl_ids_) known = known || earlier == parent;
            if (!known) problem("HL", "HL02 '" + parent + "' is not an earlier HL01 of this transaction set");
        }
        // Added after the parent check, so an HL that names itself as parent is reported. A wrong
        // HL01 is stored as written, and children that refer to it still find it.
        hl_ids_.push_back(id);
    }

    void se(const std::vector<std::string>& el) {
        // Without an open set, st02_ and the segment count are left over from an earlier set or
        // still initial, so comparing them would only add misleading problems.
        if (!in_st_) {
            problem("SE", "trailer outside a transaction set");
            return;
        }
        // SE is part of its own count, so the increment must come before the comparison.
        ++segments_in_st_;
        check_count(el, "SE01", 1, segments_in_st_, "the transaction set", "segments");
        check_same(el, "SE02", 2, st02_, "ST02");
        in_st_ = false;
    }

    void ge(const std::vector<std::string>& el) {
        // Closes a set that lacks its SE before the group is checked. That set was already counted
        // at its ST, so GE01 is still compared with the right number.
        if (in_st_) {
            problem("GE", "transaction set '" + st02_ + "' is still open (no SE)");
            in_st_ = false;
        }
        if (!in_gs_) {
            problem("GE", "trailer outside a functional group");
            return;
        }
        check_count(el, "GE01", 1, sets_, "the group", "ST");
        check_same(el, "GE02", 2, gs06_, "GS06");
        in_gs_ = false;
    }

    void iea(const std::vector<std::string>& el) {
        if (in_st_) problem("IEA", "transaction set '" + st02_ + "' is still open (no SE)");
        if (in_gs_) problem("IEA", "functional group '" + gs06_ + "' is still open (no GE)");
        // Both inner levels are closed before the early return below, so finish() does not report
        // them again.
        in_st_ = in_gs_ = false;
        if (!in_isa_) {
            problem("IEA", "trailer outside an interchange");
            return;
        }
        check_count(el, "IEA01", 1, groups_, "the interchange", "GS");
        check_same(el, "IEA02", 2, isa13_, "ISA13");
        in_isa_ = false;
    }

    std::vector<std::string>& problems_;
    // Counts over the whole text, across interchanges, and stays equal to segment_number in
    // check_x12_structure, which makes the positions in both kinds of message agree.
    std::size_t number_ = 0;
    bool in_isa_ = false, in_gs_ = false, in_st_ = false;
    // These keep their values after a level closes and are read only while the matching flag above
    // is set.
    std::string isa13_, gs06_, st02_;
    unsigned long groups_ = 0, sets_ = 0, segments_in_st_ = 0;
    std::vector<std::string> hl_ids_;
};

}  // namespace

// Cuts the text into segments and hands each to the Checker. Problems that leave the delimiters
// unknown end the check at once, without finish(); all others are collected and the scan goes on.
std::vector<std::string> check_x12_structure(std::string_view text) {
    std::vector<std::string> problems;
    Checker checker(problems);
    bool have_delimiters = false;
    // Placeholders only: the have_delimiters test below returns before any segment is split with
    // them.
    char element = '*', terminator = '~';
    std::size_t p = 0;
    std::size_t segment_number = 0;
    if (text.empty()) {
        problems.push_back("the text is empty: no ISA segment");
        return problems;
    }
    for (;;) {
        while (p < text.size() && (text[p] == '\r' || text[p] == '\n')) ++p;
        // Line ends after the last terminator are skipped first, so they do not count as another
        // segment.
        if (p >= text.size()) break;
        ++segment_number;
        const std::string where = "segment " + std::to_string(segment_number);
        // Tested on the raw text at each segment start, before splitting, because a later
        // interchange may declare other delimiters than the one before it.
        if (text.substr(p, 3) == "ISA") {
            if (p + 3 >= text.size()) {
                problems.push_back(where + " (ISA): incomplete ISA segment");
                return problems;
            }
            element = text[p + 3];
            // ISA16 follows the 16th element separator; the terminator follows ISA16.
            std::size_t separators[16];
            std::size_t found = 0;
            // The terminator is located by counting separators, not at a fixed offset, so an ISA
            // of the wrong length can still be read. If ISA02 has 9 characters, the terminator is
            // found at offset 104, the length is reported as 105, and the width loop names ISA02.
            for (std::size_t i = p + 3; i < text.size() && found < 16; ++i) {
                if (text[i] == element) separators[found++] = i;
            }
            if (found < 16 || separators[15] + 2 >= text.size()) {
                problems.push_back(where + " (ISA): incomplete ISA segment");
                return problems;
            }
            const std::size_t end = separators[15] + 2;  // the terminator
            terminator = text[end];
            have_delimiters = true;
            const std::size_t length = end - p + 1;
            if (length != kIsaLength) {
                problems.push_back(where + " (ISA): the ISA segment is " + std::to_string(length) +
                                   " characters long with its terminator, expected 106");
            }
            // Still needed when the total is 106, because one element that is too short and
            // another that is too long can cancel out.
            for (int i = 0; i < 16; ++i) {
                std::size_t from = separators[i] + 1;
                std::size_t to = i < 15 ? separators[i + 1] : end;
                std::size_t width = to - from;
                if (width != static_cast<std::size_t>(kIsaWidths[i])) {
                    const std::string name = (i < 9 ? "ISA0" : "ISA") + std::to_string(i + 1);
                    problems.push_back(where + " (ISA): " + name + " '" + std::string(text.substr(from, width)) +
                                       "' is " + std::to_string(width) + " characters, expected " +
                                       std::to_string(kIsaWidths[i]));
                }
            }
            std::vector<std::string> el = split(text.substr(p, end - p), element);
            checker.segment(el);
            p = end + 1;
            continue;
        }
        if (!have_delimiters) {
            problems.push_back("the text does not begin with an ISA segment");
            return problems;
        }
        std::size_t end = text.find(terminator, p);
        // Without a terminator the rest of the text becomes the last segment, so that it is still
        // checked after the report below.
        std::string_view body = text.substr(p, end == std::string_view::npos ? std::string_view::npos : end - p);
        std::vector<std::string> el = split(body, element);
        if (body.empty()) {
            checker.empty_segment();
        } else {
            if (end == std::string_view::npos) {
                problems.push_back(where + " (" + el[0] + "): no segment terminator after the last segment");
            }
            checker.segment(el);
        }
        if (end == std::string_view::npos) break;
        p = end + 1;
    }
    checker.finish();
    return problems;
}

std::string format_problems(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems) out += p + "\n";
    return out;
}

}  // namespace testsupport
