// SPDX-License-Identifier: Apache-2.0
// The 837 an acknowledgement answers (ANSI837.DAT as the converters write
// it), held in memory and indexed by interchange, group and transaction set
// control numbers, so that an error's segment position can be followed back
// to the segment as sent, the claim it belongs to (CLM01) and the patient
// (2010BA subscriber when the subscriber is the patient, else 2010CA).
//
// The file must begin with a fixed-length ISA (after at most a UTF-8
// byte-order mark and blanks or line breaks), whose delimiters cut it into
// segments; line breaks between segments are passed over. Anything that is
// not an 837 interchange (no ISA, an ST other than 837, a set without its SE,
// a group or interchange without its trailer) is an AckFailure with exit
// code 32.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ack {

class SentFile {
public:
    struct Set {
        std::string InterchangeControl;  // ISA13
        std::string GroupControl;        // GS06
        std::string GroupFunctionalId;   // GS01
        std::string SetId;               // ST01
        std::string ControlNumber;       // ST02
        std::size_t First = 0;           // index of the ST
        std::size_t Last = 0;            // index of the SE
    };

    // A claim a segment belongs to.
    struct Claim {
        std::string PatientControlNumber;  // CLM01
        std::string Patient;               // "LAST, FIRST MIDDLE" of 2010CA, or of 2010BA
    };

    // Where a segment of a sent set lies.
    struct Place {
        std::string_view Segment;   // as sent, without the terminator
        std::vector<Claim> Claims;  // in file order; empty before the first HL
        bool InClaim = false;       // inside a claim (2300 and below), not above it
    };

    // Reads and indexes `path` (as resolved by the caller); `name` is used in
    // messages. Throws AckFailure (8 when the file cannot be read, 32 when it
    // is not an 837).
    SentFile(const std::filesystem::path& path, std::string name);
    // The same over text in memory.
    static SentFile FromText(std::string name, std::string text);

    const std::string& Name() const { return name_; }
    // Every transaction set, in file order.
    const std::vector<Set>& Sets() const { return sets_; }

    // Whether an interchange of the file has this ISA13; a group this GS06
    // (in the interchange, when one is given).
    bool HasInterchange(std::string_view control) const;
    bool HasGroup(std::string_view group_control) const;
    // The set of a group with this ST02, or nullptr.
    const Set* FindSet(std::string_view group_control, std::string_view set_control) const;
    // The number of segments of a set, ST and SE included.
    std::size_t SegmentCount(const Set& set) const { return set.Last - set.First + 1; }
    // The ISA13 of the first interchange that holds the group, or "".
    std::string InterchangeOfGroup(std::string_view group_control) const;

    // The segment at `position` (ST = 1) of a set, with its claims; nullopt
    // when the set has no such position.
    std::optional<Place> Locate(const Set& set, int position) const;

    // Element `position` (component `component` when not 0) of a segment as
    // sent; "" when absent.
    std::string ElementOf(std::string_view segment, int position, int component) const;
    // The identifier of a segment.
    std::string_view IdOf(std::string_view segment) const;

private:
    SentFile(std::string name, std::string text, bool);
    void Index();
    [[noreturn]] void Invalid(const std::string& what) const;
    std::string_view Element(std::string_view segment, int position) const;

    struct Level {
        std::size_t Index = 0;      // segment index of the HL
        std::string Id, Parent, Code;  // HL01, HL02, HL03
    };
    // The hierarchical levels and claims of one set, built when first asked.
    struct SetOutline {
        const Set* For = nullptr;
        std::vector<Level> Levels;
        std::vector<std::size_t> ClaimSegments;  // segment index of every CLM
        std::vector<std::size_t> ClaimLevels;    // index into Levels of each claim's HL
        std::vector<std::string> LevelPatients;  // patient name of each level (2010BA / 2010CA)
    };
    const SetOutline& Outline(const Set& set) const;

    std::string name_;
    std::string text_;
    char element_ = '*';
    char component_ = ':';
    char terminator_ = '~';
    std::vector<std::string_view> segments_;
    std::vector<Set> sets_;
    mutable SetOutline outline_;
};

}  // namespace ack
