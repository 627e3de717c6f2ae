// SPDX-License-Identifier: Apache-2.0
#include "ack/sent_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ack/constants.h"
#include "ack/failure.h"
#include "status/text_forms.h"

namespace ack {

namespace {

// Keeps the sent 837 in memory as one text and answers where an acknowledged error lies in it.
// Index runs once, from the constructors: it takes the delimiters from the ISA segment, cuts the
// text into segments and checks the envelope nesting while listing the transaction sets. Control
// numbers then lead to a set through FindSet, and Locate turns a segment position in that set into
// the segment and the claims it concerns, with the help of an outline of levels and claims built
// on demand.
constexpr std::size_t kIsaLength = 106;

bool IsLineSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

SentFile::SentFile(const std::filesystem::path& path, std::string name) : name_(std::move(name)) {
    std::ifstream file(path, std::ios::binary);
    std::error_code ec;
    // On some platforms a directory can be opened like a file, so it is tested for separately; ec
    // keeps a failing test from throwing.
    if (!file.is_open() || std::filesystem::is_directory(path, ec)) {
        throw AckFailure(exit_code::kInputNotFound, "Unable to read sent file '" + name_ + "'");
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) throw AckFailure(exit_code::kInputNotFound, "Unable to read sent file '" + name_ + "'");
    text_ = std::move(content).str();
    Index();
}

// The unnamed bool only tells this constructor from the one that takes a path, since a string also
// converts to a path.
SentFile::SentFile(std::string name, std::string text, bool) : name_(std::move(name)), text_(std::move(text)) {
    Index();
}

SentFile SentFile::FromText(std::string name, std::string text) { return SentFile(std::move(name), std::move(text), true); }

// Always throws, and Index relies on it: the code after each check takes the condition as met.
void SentFile::Invalid(const std::string& what) const {
    throw AckFailure(exit_code::kInvalidSentFile, "Sent file '" + name_ + "' is not a valid ANSI-837 file (" + what + ")");
}

void SentFile::Index() {
    std::size_t start = 0;
    // A UTF-8 byte order mark may stand before the ISA; the offsets below count from start.
    if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    while (start < text_.size() && IsLineSpace(text_[start])) ++start;
    // The ISA segment has a fixed length, 106 characters with its terminator, so the delimiters
    // can be read at offsets 3, 104 and 105. Testing the length first keeps these reads inside the
    // text and refuses an empty file.
    if (text_.size() < start + kIsaLength || text_.compare(start, 3, "ISA") != 0) Invalid("missing ISA segment");
    element_ = text_[start + 3];
    component_ = text_[start + 104];
    terminator_ = text_[start + 105];
    if (element_ == component_ || element_ == terminator_ || component_ == terminator_) {
        Invalid("invalid ISA segment delimiters");
    }

    // Segments, line breaks between them passed over (unless they are the
    // terminator).
    const std::string_view text(text_);
    std::size_t position = start;
    for (;;) {
        while (position < text.size() && IsLineSpace(text[position]) && text[position] != terminator_) ++position;
        if (position >= text.size()) break;
        const std::size_t end = text.find(terminator_, position);
        if (end == std::string_view::npos) Invalid("the last segment has no terminator");
        // Segments are views into text_, which must stay unchanged as long as they are used.
        // Inside a set, two terminators in a row give an empty segment that still counts in the
        // positions.
        segments_.push_back(text.substr(position, end - position));
        position = end + 1;
    }

    // Envelopes.
    std::string interchange, group, functional_id;
    // The flags follow the nesting of ISA, GS and ST. IEA is refused while a group is open and GE
    // while a set is open, so the single test of in_interchange after the loop also finds a group
    // or set left open.
    bool in_interchange = false, in_group = false, in_set = false;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const std::string_view id = IdOf(segments_[i]);
        if (id == "ISA") {
            if (in_interchange) Invalid("interchange " + interchange + " without IEA segment");
            in_interchange = true;
            interchange = std::string(Element(segments_[i], 13));
        } else if (id == "IEA") {
            if (!in_interchange || in_group) Invalid("IEA segment out of place");
            in_interchange = false;
        } else if (id == "GS") {
            if (!in_interchange || in_group) Invalid("GS segment out of place");
            in_group = true;
            group = std::string(Element(segments_[i], 6));
            functional_id = std::string(Element(segments_[i], 1));
        } else if (id == "GE") {
            if (!in_group || in_set) Invalid("GE segment out of place");
            in_group = false;
        } else if (id == "ST") {
            if (!in_group || in_set) Invalid("ST segment out of place");
            if (Element(segments_[i], 1) != "837") Invalid("transaction set " + std::string(Element(segments_[i], 1)));
            in_set = true;
            // First and Last both start at the ST; Last is moved when the SE is read.
            sets_.push_back(Set{interchange, group, functional_id, "837", std::string(Element(segments_[i], 2)), i, i});
        } else if (id == "SE") {
            if (!in_set) Invalid("SE segment out of place");
            in_set = false;
            sets_.back().Last = i;
        } else if (!in_set) {
            Invalid(std::string(id) + " segment outside a transaction set");
        }
    }
    if (in_interchange) Invalid("interchange " + interchange + " without IEA segment");
    if (sets_.empty()) Invalid("no transaction set");
}

std::string_view SentFile::IdOf(std::string_view segment) const { return segment.substr(0, segment.find(element_)); }

// Position 0 is the segment id and 1 the first element: in NM1*IL*1*DOE position 3 is DOE. A
// position past the end gives an empty view, just like an element left blank.
std::string_view SentFile::Element(std::string_view segment, int position) const {
    std::size_t start = 0;
    for (int i = 0; i < position; ++i) {
        const std::size_t separator = segment.find(element_, start);
        if (separator == std::string_view::npos) return {};
        start = separator + 1;
    }
    const std::size_t end = segment.find(element_, start);
    return segment.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Components count from 1, and 0 asks for the whole element: of HC:99213:25, component 2 is 99213
// and component 4 is empty.
std::string SentFile::ElementOf(std::string_view segment, int position, int component) const {
    std::string_view value = Element(segment, position);
    if (component > 0) {
        for (int i = 1; i < component; ++i) {
            const std::size_t separator = value.find(component_);
            if (separator == std::string_view::npos) return {};
            value.remove_prefix(separator + 1);
        }
        value = value.substr(0, value.find(component_));
    }
    return std::string(value);
}

// Searches the transaction sets, so an interchange that holds none is not found.
bool SentFile::HasInterchange(std::string_view control) const {
    return std::any_of(sets_.begin(), sets_.end(), [&](const Set& s) { return s.InterchangeControl == control; });
}

bool SentFile::HasGroup(std::string_view group_control) const {
    return std::any_of(sets_.begin(), sets_.end(), [&](const Set& s) { return s.GroupControl == group_control; });
}

std::string SentFile::InterchangeOfGroup(std::string_view group_control) const {
    for (const Set& set : sets_) {
        if (set.GroupControl == group_control) return set.InterchangeControl;
    }
    return {};
}

// The first match in file order wins if the same pair of numbers occurs twice. The pointer leads
// into sets_, and Outline recognises a set by that address.
const SentFile::Set* SentFile::FindSet(std::string_view group_control, std::string_view set_control) const {
    for (const Set& set : sets_) {
        if (set.GroupControl == group_control && set.ControlNumber == set_control) return &set;
    }
    return nullptr;
}

// Keeps the outline of one set only, the last one asked for, known by its address. Several errors
// in the same set thus need one scan; asking for another set overwrites what an earlier reference
// shows.
const SentFile::SetOutline& SentFile::Outline(const Set& set) const {
    if (outline_.For == &set) return outline_;
    outline_ = SetOutline{};
    outline_.For = &set;
    bool claim_in_level = false;
    for (std::size_t i = set.First; i <= set.Last; ++i) {
        const std::string_view segment = segments_[i];
        const std::string_view id = IdOf(segment);
        if (id == "HL") {
            outline_.Levels.push_back(Level{i, std::string(Element(segment, 1)), std::string(Element(segment, 2)),
                                            std::string(Element(segment, 3))});
            // LevelPatients grows together with Levels, so one index serves both, even where no
            // name is found.
            outline_.LevelPatients.emplace_back();
            claim_in_level = false;
        } else if (id == "CLM" && !outline_.Levels.empty()) {
            outline_.ClaimSegments.push_back(i);
            outline_.ClaimLevels.push_back(outline_.Levels.size() - 1);
            claim_in_level = true;
        } else if (id == "NM1" && !outline_.Levels.empty() && !claim_in_level) {
            // The subscriber (2010BA) of a subscriber level, the patient
            // (2010CA) of a patient level; not the other subscribers of the
            // claims' 2330A loops.
            const Level& level = outline_.Levels.back();
            const std::string_view entity = Element(segment, 1);
            if ((level.Code == "22" && entity == "IL") || (level.Code == "23" && entity == "QC")) {
                std::string& patient = outline_.LevelPatients.back();
                if (patient.empty()) {
                    const std::string last(Element(segment, 3));
                    // A 2 in NM102 marks an organisation, whose whole name stands in the last-name
                    // element.
                    patient = Element(segment, 2) == "2"
                                  ? last
                                  : status::FormatPersonName(last, Element(segment, 4), Element(segment, 5));
                }
            }
        }
    }
    return outline_;
}

std::optional<SentFile::Place> SentFile::Locate(const Set& set, int position) const {
    if (position < 1 || static_cast<std::size_t>(position) > SegmentCount(set)) return std::nullopt;
    // Positions count from 1 at the ST: in a set whose First is 2, position 5 is segment 6.
    const std::size_t index = set.First + static_cast<std::size_t>(position) - 1;
    const SetOutline& outline = Outline(set);
    Place place;
    place.Segment = segments_[index];

    auto claim = [&](std::size_t c) {
        return Claim{std::string(Element(segments_[outline.ClaimSegments[c]], 1)),
                     outline.LevelPatients[outline.ClaimLevels[c]]};
    };

    // The level that holds the segment.
    std::size_t level = outline.Levels.size();
    // Levels are in file order, so the last one that starts at or before the segment holds it:
    // with levels at 8, 12 and 20, segment 15 gives level 1. If there is none, level keeps the
    // value size(), which is tested next.
    for (std::size_t l = 0; l < outline.Levels.size() && outline.Levels[l].Index <= index; ++l) level = l;
    if (level == outline.Levels.size()) {
        // The transaction set's header: every claim.
        for (std::size_t c = 0; c < outline.ClaimSegments.size(); ++c) place.Claims.push_back(claim(c));
        return place;
    }

    // Inside a claim: the last CLM at or before it, within the same level.
    for (std::size_t c = outline.ClaimSegments.size(); c-- > 0;) {
        // Only the nearest CLM before the segment decides. If it belongs to another level, the
        // segment stands ahead of the first claim of its own level, and earlier claims cannot
        // match either.
        if (outline.ClaimSegments[c] > index) continue;
        if (outline.ClaimLevels[c] == level) {
            place.InClaim = true;
            place.Claims.push_back(claim(c));
            return place;
        }
        break;
    }

    // In the level's own loops: every claim of the level and of the levels below it.
    auto below = [&](std::size_t l) {
        // Climbs from a claim's level through its parents. With level 2 under 1 and 3 under 2, a
        // claim in 3 is below both 1 and 2. The step limit ends the climb if the parent ids form a
        // circle.
        for (std::size_t guard = 0; guard <= outline.Levels.size(); ++guard) {
            if (l == level) return true;
            const std::string& parent = outline.Levels[l].Parent;
            if (parent.empty()) return false;
            std::size_t next = outline.Levels.size();
            for (std::size_t p = 0; p < outline.Levels.size(); ++p) {
                if (outline.Levels[p].Id == parent) next = p;
            }
            // A parent id that is not found, or that leads back to the same level, ends the climb
            // as not below.
            if (next == outline.Levels.size() || next == l) return false;
            l = next;
        }
        return false;
    };
    for (std::size_t c = 0; c < outline.ClaimSegments.size(); ++c) {
        if (below(outline.ClaimLevels[c])) place.Claims.push_back(claim(c));
    }
    return place;
}

}  // namespace ack
