// SPDX-License-Identifier: Apache-2.0
#include "tests/support/x12_guide.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <map>
#include <optional>

namespace testsupport {

namespace {

// Checks 837 claim texts against selected implementation guide rules and collects readable problem
// lines instead of stopping at the first. check_837_guide cuts the text into segments with the
// delimiters from the ISA header and feeds them in file order to a GuideChecker. GS picks the
// guide, ST and SE bound the transaction sets, and the checker tracks the current loop, because
// many rules depend on where a segment stands. The tables and small functions before the class
// hold the guide-specific data. Under an unrecognised guide nothing is reported.
enum class Guide { None, P4010, P5010, D4010, D5010, I4010, I5010 };

Guide guide_of(const std::string& gs08) {
    // Ten characters leave out an addenda suffix, so "005010X222A1" and "005010X222" both give
    // P5010.
    const std::string v = gs08.substr(0, 10);
    if (v == "004010X098") return Guide::P4010;
    if (v == "005010X222") return Guide::P5010;
    if (v == "004010X097") return Guide::D4010;
    if (v == "005010X224") return Guide::D5010;
    if (v == "004010X096") return Guide::I4010;
    if (v == "005010X223") return Guide::I5010;
    return Guide::None;
}

bool is5010(Guide g) { return g == Guide::P5010 || g == Guide::D5010 || g == Guide::I5010; }

bool one_of(const std::string& value, std::initializer_list<const char*> codes) {
    return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return value == c; });
}

// The NM1 loops inside 2300 and 2400 by entity identifier code, per guide.
// Only the loops the rules below look at are named; others are "2310" or
// "2420" alone.
std::string provider_loop(Guide g, bool line, const std::string& entity) {
    struct Row {
        Guide guide;
        bool line;
        const char* entity;
        const char* loop;
    };
    // The same entity code maps by guide and level: under P5010, "77" is 2310C in a claim but
    // 2420C in a service line. The 004010 guides have no rows and get the general names.
    static constexpr Row kRows[] = {
        {Guide::P5010, false, "DN", "2310A"}, {Guide::P5010, false, "77", "2310C"},
        {Guide::P5010, true, "77", "2420C"},  {Guide::P5010, true, "DN", "2420F"},
        {Guide::D5010, false, "DN", "2310A"}, {Guide::D5010, false, "P3", "2310A"},
        {Guide::D5010, false, "77", "2310C"}, {Guide::D5010, true, "77", "2420D"},
        {Guide::I5010, false, "77", "2310E"}, {Guide::I5010, false, "DN", "2310F"},
        {Guide::I5010, true, "DN", "2420D"},
    };
    for (const Row& r : kRows) {
        if (r.guide == g && r.line == line && entity == r.entity) return r.loop;
    }
    return line ? "2420" : "2310";
}

// REF01 codes of loop 2300.
const std::vector<std::string>* claim_reference_codes(Guide g) {
    // D5010 has no entry, so its lookup gives null and reference() leaves its claim-level REF01
    // codes unchecked.
    static const std::map<Guide, std::vector<std::string>> kCodes = {
        {Guide::P4010, {"4N", "F5", "EW", "9F", "G1", "F8", "X4", "9A", "9C", "LX", "D9", "1S", "EA", "P4"}},
        {Guide::P5010, {"4N", "F5", "EW", "9F", "G1", "F8", "X4", "9A", "9C", "LX", "D9", "EA", "P4", "1J"}},
        {Guide::D4010, {"G3", "4N", "F8", "9F", "G1", "D9"}},
        {Guide::I4010, {"9C", "9A", "D9", "DD", "F8", "LX", "4N", "G4", "9F", "G1", "EA", "P4"}},
        {Guide::I5010, {"4N", "9F", "G1", "F8", "9A", "9C", "LX", "D9", "LU", "EA", "P4", "G4"}},
    };
    auto it = kCodes.find(g);
    return it == kCodes.end() ? nullptr : &it->second;
}

// Referring provider loops of 005010: REF01 codes and how many REF.
struct ReferringLoop {
    Guide guide;
    const char* loop;
    int max_ref;
};
constexpr ReferringLoop kReferringLoops[] = {
    {Guide::P5010, "2310A", 3}, {Guide::P5010, "2420F", 20}, {Guide::D5010, "2310A", 3},
    {Guide::I5010, "2310F", 3}, {Guide::I5010, "2420D", 20},
};

// Returns null when the loop is not a referring provider loop of this guide; reference() then
// applies neither the code list nor the REF limit.
const ReferringLoop* referring_loop(Guide g, const std::string& loop) {
    for (const ReferringLoop& r : kReferringLoops) {
        if (r.guide == g && loop == r.loop) return &r;
    }
    return nullptr;
}

// 005010 loops whose US postal code is nine digits.
bool nine_digit_postal_loop(Guide g, const std::string& loop) {
    if (!is5010(g)) return false;
    // These two billing loops count in all three 005010 guides; the switch adds the loops that
    // differ between them.
    if (loop == "2010AA" || loop == "2010AB") return true;
    switch (g) {
        case Guide::P5010: return loop == "2310C" || loop == "2420C";
        case Guide::D5010: return loop == "2310C" || loop == "2420D";
        case Guide::I5010: return loop == "2310E";
        default: return false;
    }
}

// PWK segments a 2400 loop may hold (other than the "CT" certificate one).
int line_paperwork_limit(Guide g) {
    switch (g) {
        case Guide::P4010: return 1;
        case Guide::I4010: return 5;
        default: return 10;
    }
}

bool all_digits(const std::string& s) {
    // Empty input gives false. The unsigned char parameter matters because isdigit is undefined
    // for negative char values.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Keeps empty parts, so an index equals the X12 element position: "NM1*85**X" gives "NM1", "85",
// "", "X", and X is element 3. The result has at least one part, which is why callers may read
// el[0].
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

class GuideChecker {
public:
    // Problems are appended to the caller's vector, which must outlive the checker.
    GuideChecker(std::vector<std::string>& problems, char component, GuideRules rules)
        : problems_(problems), component_(component), rules_(rules) {}

    // Takes the segments in file order, since guide, transaction set and loop carry over from one
    // call to the next. The loop is updated before the rules run, so that a segment opening a loop
    // is judged and reported under the new loop.
    void segment(int number, const std::vector<std::string>& el) {
        number_ = number;
        const std::string& id = el[0];
        // The guide stays in force for later transaction sets until another GS replaces it.
        if (id == "GS") guide_ = guide_of(at(el, 8));
        if (id == "ST") {
            in_837_ = at(el, 1) == "837";
            // Clearing both names keeps the last loop of one transaction set from leaking into the
            // next.
            major_ = loop_ = "";
            return;
        }
        if (id == "SE") in_837_ = false;
        if (!in_837_ || guide_ == Guide::None || id == "SE") return;
        track_loop(el);
        generic(el);
        specific(el);
    }

private:
    // X12 lets trailing empty elements be dropped, so a missing element reads the same as an empty
    // one.
    static std::string at(const std::vector<std::string>& el, std::size_t i) {
        return i < el.size() ? el[i] : std::string();
    }

    // Gives lines such as "segment 12 (REF 2300): ..."; the loop is left out before the first one
    // opens.
    void problem(const std::string& id, const std::string& text) {
        problems_.push_back("segment " + std::to_string(number_) + " (" + id + (loop_.empty() ? "" : " " + loop_) +
                            "): " + text);
    }

    void open(const std::string& loop) {
        loop_ = loop;
        // These counts belong to the innermost loop and restart with it. The NTE and PWK counts
        // restart at CLM and LX instead, so that a nested loop does not reset them.
        refs_in_loop_ = 0;
        payer_authorizations_[0] = payer_authorizations_[1] = 0;
    }

    // Keeps two names: major_ is the enclosing loop that decides how a following NM1 is read, and
    // loop_ is the innermost one. After LX and NM1*DN under P5010, major_ is 2400 and loop_ is
    // 2420F, so another NM1 is still taken as a line provider.
    void track_loop(const std::vector<std::string>& el) {
        const std::string& id = el[0];
        if (id == "HL") {
            const std::string level = at(el, 3);
            major_ = level == "20" ? "2000A" : level == "22" ? "2000B" : level == "23" ? "2000C" : "2000";
            open(major_);
        } else if (id == "CLM") {
            open(major_ = "2300");
            claim_notes_ = 0;
        } else if (id == "SBR" && major_ != "2000B") {
            open(major_ = "2320");
        } else if (id == "LX") {
            open(major_ = "2400");
            line_paperwork_ = 0;
        } else if (id == "LIN") {
            // major_ is left alone here, so an NM1 after the drug loop still resolves as a
            // provider of the 2400 line.
            open("2410");
        } else if (id == "SVD") {
            open(major_ = "2430");
        } else if (id == "NM1") {
            const std::string entity = at(el, 1);
            if (major_ == "2000A") {
                open(entity == "85" ? "2010AA" : entity == "87" ? "2010AB" : "2010A");
            } else if (major_ == "2000B" || major_ == "2000C") {
                // The letter of the parent carries over: "2000B" gives "2010B" and "2000C" gives
                // "2010C".
                open("2010" + major_.substr(4));
            } else if (major_ == "2300") {
                open(provider_loop(guide_, false, entity));
            } else if (major_ == "2400") {
                open(provider_loop(guide_, true, entity));
            } else if (major_ == "2320") {
                open(entity == "PR" ? "2330B" : "2330");
            } else {
                // Other parents have no named NM1 loops here, so loop_ falls back to the parent.
                // Before the first HL that is the empty name.
                open(major_);
            }
        }
    }

    // Rules for every segment.
    void generic(const std::vector<std::string>& el) {
        const std::string& id = el[0];
        bool any = false;
        for (std::size_t i = 1; i < el.size(); ++i) any = any || !el[i].empty();
        if (!any) problem(id, "segment without a data element");
        for (std::size_t i = 1; i < el.size(); ++i) {
            const std::string& e = el[i];
            // The find also guards back(), which must not be called on an empty string. "A:B:" is
            // reported, "A::B" is not.
            if (e.find(component_) != std::string::npos && e.back() == component_) {
                problem(id, "element " + std::to_string(i) + " '" + e + "' ends in an empty component");
            }
        }
        // (segment, qualifier position, value position, whether the value needs the qualifier too)
        struct Pair {
            const char* id;
            std::size_t qualifier, value;
            bool both_ways;
        };
        // With both_ways false, only a qualifier lacking its value is reported: REF01 without
        // REF02 is a problem, REF02 without REF01 is not. PER has three rows because it carries up
        // to three qualifier and number pairs.
        static constexpr Pair kPairs[] = {
            {"NM1", 8, 9, true}, {"REF", 1, 2, false}, {"DTP", 2, 3, false}, {"DMG", 1, 2, false},
            {"AMT", 1, 2, false}, {"QTY", 1, 2, false}, {"PER", 3, 4, true}, {"PER", 5, 6, true},
            {"PER", 7, 8, true}, {"PRV", 2, 3, true},
        };
        for (const Pair& p : kPairs) {
            if (id != p.id) continue;
            const bool q = !at(el, p.qualifier).empty(), v = !at(el, p.value).empty();
            // Element names use two digits, so NM1 with position 8 becomes "NM108".
            const std::string qn = id + (p.qualifier < 10 ? "0" : "") + std::to_string(p.qualifier);
            const std::string vn = id + (p.value < 10 ? "0" : "") + std::to_string(p.value);
            if (q && !v) problem(id, qn + " '" + at(el, p.qualifier) + "' without " + vn);
            if (v && !q && p.both_ways) problem(id, vn + " without " + qn);
        }
    }

    // Code lists, lengths and repeats of particular segments.
    void specific(const std::vector<std::string>& el) {
        const std::string& id = el[0];
        if (is5010(guide_) && (id == "CLM" || id == "OI")) {
            const std::size_t pos = id == "CLM" ? 9 : 6;
            const std::string value = at(el, pos);
            if (!value.empty() && !one_of(value, {"I", "Y"})) {
                problem(id, id + "0" + std::to_string(pos) + " '" + value + "' is not I or Y");
            }
        }
        // An absent CN101 reads as empty, which is not in the list, so it is reported too.
        if (id == "CN1" && !one_of(at(el, 1), {"01", "02", "03", "04", "05", "06", "09"})) {
            problem(id, "CN101 '" + at(el, 1) + "' is not a contract type code");
        }
        const bool professional = guide_ == Guide::P4010 || guide_ == Guide::P5010;
        if (id == "CR1" && professional && (!at(el, 7).empty() || !at(el, 8).empty())) {
            problem(id, "CR107/CR108 (address information) are not used");
        }
        // The count comes last in the condition, so only notes standing directly in 2300 of a
        // professional claim are counted. Testing for exactly 2 gives one report per claim,
        // however many notes follow.
        if (id == "NTE" && professional && loop_ == "2300" && ++claim_notes_ == 2) {
            problem(id, "more than 1 NTE in loop 2300");
        }
        if (id == "SV1" && guide_ == Guide::P5010 && !at(el, 6).empty()) {
            problem(id, "SV106 '" + at(el, 6) + "' is not used in 005010");
        }
        if (id == "REF") reference(el);
        // An empty N404 country code is taken to mean a US address. "123456789" passes, while
        // "12345" and the hyphenated "12345-6789" are reported; an empty N403 is not.
        if (id == "N4" && rules_.nine_digit_postal_codes && nine_digit_postal_loop(guide_, loop_) &&
            at(el, 4).empty()) {
            const std::string postal = at(el, 3);
            if (!postal.empty() && !(postal.size() == 9 && all_digits(postal))) {
                problem(id, "N403 '" + postal + "' is not a nine-digit postal code");
            }
        }
        // Tests major_ rather than loop_, so the count covers the whole service line. Under P4010
        // the limit is 1: the second PWK is reported and a third adds nothing.
        if (id == "PWK" && major_ == "2400" && at(el, 1) != "CT") {
            if (++line_paperwork_ == line_paperwork_limit(guide_) + 1) {
                problem(id, "more than " + std::to_string(line_paperwork_limit(guide_)) + " PWK in loop 2400");
            }
        }
    }

    void reference(const std::vector<std::string>& el) {
        const std::string qualifier = at(el, 1);
        // The 005010 other payer: one referral and one authorization number.
        if (loop_ == "2330B" && is5010(guide_) && one_of(qualifier, {"9F", "G1"}) &&
            ++payer_authorizations_[qualifier == "9F"] == 2) {
            problem("REF", "more than 1 REF " + qualifier + " in loop 2330B");
        }
        if (loop_ == "2300") {
            const std::vector<std::string>* codes = claim_reference_codes(guide_);
            if (codes != nullptr && std::find(codes->begin(), codes->end(), qualifier) == codes->end()) {
                problem("REF", "REF01 '" + qualifier + "' is not a loop 2300 reference");
            }
        }
        if (const ReferringLoop* r = referring_loop(guide_, loop_)) {
            if (!one_of(qualifier, {"0B", "1G", "G2"})) {
                problem("REF", "REF01 '" + qualifier + "' is not a referring provider reference");
            }
            // With max_ref 3 the fourth REF is reported once. A REF with a wrong qualifier counts
            // as well.
            if (++refs_in_loop_ == r->max_ref + 1) {
                problem("REF", "more than " + std::to_string(r->max_ref) + " REF in the referring provider loop");
            }
        }
    }

    std::vector<std::string>& problems_;
    char component_;
    GuideRules rules_;
    int number_ = 0;
    Guide guide_ = Guide::None;
    bool in_837_ = false;
    // Empty from ST until the first loop opens.
    std::string major_;  // 2000A/B/C, 2300, 2320, 2400, 2430
    std::string loop_;   // the innermost loop
    int refs_in_loop_ = 0;
    int line_paperwork_ = 0;
    int claim_notes_ = 0;
    int payer_authorizations_[2] = {0, 0};  // G1, 9F REFs in this loop
};

}  // namespace

// Returns the problems in text order. Segments before the first complete ISA are numbered but not
// checked, because no checker exists yet.
std::vector<std::string> check_837_guide(std::string_view text, GuideRules rules) {
    std::vector<std::string> problems;
    char element = '*', terminator = '~';
    std::optional<GuideChecker> checker;  // one per interchange, with its delimiters
    std::size_t p = 0;
    int number = 0;
    for (;;) {
        while (p < text.size() && (text[p] == '\r' || text[p] == '\n')) ++p;
        if (p >= text.size()) break;
        // An ISA segment has a fixed length of 106 characters, so its delimiters sit at known
        // offsets: element separator at 3, component separator at 104, terminator at 105. A
        // shorter one leaves the previous delimiters in use.
        if (text.substr(p, 3) == "ISA" && p + 106 <= text.size()) {
            element = text[p + 3];
            terminator = text[p + 105];
            // emplace replaces the old checker, so guide and loop state start afresh with each
            // interchange, while problems and segment numbers run on through the text.
            checker.emplace(problems, text[p + 104], rules);
        }
        std::size_t end = text.find(terminator, p);
        // A last segment without a terminator runs to the end of the text and is still checked.
        if (end == std::string_view::npos) end = text.size();
        // ISA counts as a segment, and so does an empty one between two terminators, though the
        // empty one is not checked.
        ++number;
        if (checker && end > p) checker->segment(number, split(text.substr(p, end - p), element));
        p = end + 1;
    }
    return problems;
}

::testing::AssertionResult X12GuideOk(std::string_view text) {
    std::vector<std::string> problems = check_837_guide(text);
    if (problems.empty()) return ::testing::AssertionSuccess();
    std::string list;
    // Listing all problems lets one failed assertion show everything found.
    for (const std::string& p : problems) list += p + "\n";
    return ::testing::AssertionFailure() << "implementation guide problems:\n" << list;
}

}  // namespace testsupport
