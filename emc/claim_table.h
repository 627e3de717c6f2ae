// SPDX-License-Identifier: Apache-2.0
// The claim table: one claim group of TRANS.DAT at a time (file header and
// batch records stay), with per-type cursors, same-type links and parent links,
// and the accessors every segment writer reads fields through.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "emc/emc_spec.h"
#include "emc/fatal_error.h"
#include "emc/line_feed.h"
#include "emc/record_check.h"
#include "emc/record_types.h"

namespace emc {

// Selectors for the accessors.
inline constexpr int kCurrent = 0;
inline constexpr int kPrevious = -1;
inline constexpr int kNext = -2;
inline constexpr int kFirst = -3;
inline constexpr int kLast = -4;

class ClaimTable {
public:
    // Professional tables hold at most 2999 records, institutional 9999
    // (header and batch records included).
    static constexpr int kProfessionalRecordLimit = 2999;
    static constexpr int kInstitutionalRecordLimit = 9999;
    // Longest record line, line end not counted: professional 994,
    // institutional 995 characters.
    static constexpr std::size_t kProfessionalLineLimit = 994;
    static constexpr std::size_t kInstitutionalLineLimit = 995;

    // Throws FatalError (exit 32) when the table cannot be allocated.
    explicit ClaimTable(EmcSpec spec);
    ~ClaimTable();
    ClaimTable(ClaimTable&&) noexcept;
    ClaimTable& operator=(ClaimTable&&) noexcept;

    const EmcSpec& spec() const { return spec_; }
    Dialect dialect() const { return spec_.dialect(); }

    // Characters that must never reach the output (the delimiters in force):
    // the reader replaces each of them in an input line by a blank.
    void set_blanked_characters(std::string chars);

    // Reads the next claim group. 0 when a group was read, -1 at the end of the
    // file with no further claim. The stream is left at the first record not
    // consumed when it can tell and set its position. The table reads ahead
    // in large blocks and keeps what it has read but not consumed (the first
    // record of the next group): the next call goes on from there when it
    // gets the same stream still at that position (or one that cannot tell
    // its position), and otherwise starts afresh where the stream stands.
    // Line ends (LF or CR LF) are removed; a
    // last line without a line end is read whole. Throws FatalError on
    // overlong lines (18), blank identifiers or empty lines (20), unknown
    // professional identifiers (12), table overflow (16), allocation failures
    // (32, 33). Institutional lines of an unknown type are passed over.
    int read_EMC_claim(std::istream& in);
    // Declares that from now on nothing but this table reads or moves the
    // stream it is given: it then keeps its read-ahead from one claim group
    // to the next without setting the stream back to the first record not
    // consumed (or asking where the stream stands) at every group. Once it
    // has read feed_after bytes of an input that goes on, a line feed reads
    // the rest ahead (0: from the first claim group on, whatever the size).
    void set_sole_reader(bool sole, std::size_t feed_after = kFeedAfter) {
        sole_reader_ = sole;
        feed_after_ = feed_after;
    }
    // Input read before a sole reader hands the reading to a line feed.
    static constexpr std::size_t kFeedAfter = 1024 * 1024;
    // Whether a line feed has taken over the reading.
    bool fed() const { return feed_ != nullptr; }
    // From now on every record read is checked against the structure of a
    // whole TRANS.DAT (see FileStructure): order, claim identity and trailer
    // counts; and every amount, quantity or date field read is checked to
    // hold one (require_valid_value). Blank lines after the file trailer are passed
    // over, and a last line cut short that fails a check is reported as the
    // missing file trailer (exit 22) it is.
    void check_file_structure();

    // Copies field `field` of the record chosen by `selector` (kCurrent,
    // kPrevious, kNext, kFirst, kLast or n >= 1) into `out`, trailing blanks
    // removed. The copy stops at the end of a short line and at a cleared
    // (NUL) character. Child types (DA1 under DA0, FB0 under FA0, 31 under
    // 30, ...) apply the selector to their parent type and read the first
    // child of the chosen parent. Returns the record number read
    // (professional; 0 = none); institutional tables return 0 in every case.
    int get_EMC_field(RecordType type, int selector, int field, std::string& out);
    // The same, returning the text (for writers that need no record number).
    std::string field(RecordType type, int field, int selector = kCurrent) {
        return std::string(field_view(type, field, selector));
    }
    // The same as a view into the stored record, for callers that only
    // compare or copy the text: valid until the next read_EMC_claim, and it
    // shows a cleared field as it was before clear_EMC_field.
    std::string_view field_view(RecordType type, int field, int selector = kCurrent) {
        // Most reads are of the current record of a type that is not chosen
        // through a parent: no cursor moves (inline: the writers read some
        // hundred fields a claim).
        if (selector == kCurrent && type >= 0 && static_cast<std::size_t>(type) < selecting_parent_.size()) {
            const TypeState& t = types_[static_cast<std::size_t>(type)];
            // A type without records reads as empty through any parent (the
            // current selector moves no cursor).
            if (selecting_parent_[static_cast<std::size_t>(type)] < 0 || t.count == 0) return read_field(t.current, field);
        }
        return read_field(field_record(type, selector), field);
    }

    // Moves the cursor of `type` and returns the record it now points at
    // (0 = none). n >= 1 is a record number in professional tables (0 when
    // that record is not of the type) and the n-th record of the type in
    // institutional ones. Selectors below -4 select nothing and leave the
    // cursor alone.
    int select_EMC_record(RecordType type, int selector);
    // Searches from the first record (kFirst) or from the current one (any
    // other selector) along the type's records for one whose field starts
    // with a character above the blank; makes it current (and its parent the
    // current DA0/FA0) and copies the field. 0 and "" when there is none.
    int next_EMC_nonblank(RecordType type, int selector, int field, std::string& out);
    int EMC_parent(int record) const;
    // Blanks (NUL) the first character of the field most recently read by
    // get_EMC_field or next_EMC_nonblank in the stored record, so that field
    // and any field starting at the same place read as empty from then on.
    void clear_EMC_field();
    // Whole stored text of a record (empty for 0 or an unused number).
    std::string_view EMC_record_text(int record) const;
    // Field `field` of a given stored record, read like get_EMC_field but
    // without moving any cursor or remembering it for clear_EMC_field.
    std::string field_at(int record, int field) const;
    // The same as a view (valid like field_view's).
    std::string_view field_view_at(int record, int field) const { return record_field(record, field); }

    // Per-type bookkeeping, for the writers that walk records themselves.
    int count(RecordType type) const;
    int first(RecordType type) const;
    int last(RecordType type) const;
    int current(RecordType type) const {
        return valid_type(type) ? types_[static_cast<std::size_t>(type)].current : 0;
    }
    int next_of(int record) const;   // same-type successor (0 = none)
    int prev_of(int record) const;   // same-type predecessor (0 = none)
    RecordType type_of(int record) const;  // -1 for an unused number

    // Set when the first claim of a batch has a billing provider that differs
    // from the previous batch's.
    bool ProviderChanged = false;

    // Type of the last record read (-1 before the first; institutional lines
    // that are passed over do not count). Once read_EMC_claim has returned -1
    // it tells whether the file ended on its file trailer.
    RecordType last_record_type() const { return last_record_type_; }

private:
    struct Record {
        std::string text;
        RecordType type = -1;
        int prev = 0, next = 0, parent = 0;
        bool has_nul = false;  // a NUL in the text (cleared field or input byte)
        // Its converted fields are checked where they are read: one of them
        // holds an invalid value, or a NUL may cut one short.
        bool suspect = false;
        std::size_t line = 0;  // its line in the input (when the structure is checked)
    };
    struct TypeState {
        int count = 0, first = 0, last = 0, current = 0;
        // The last child looked up for a parent (see first_child_of), valid
        // while the table holds the same records (generation).
        int cached_parent = 0, cached_child = 0;
        unsigned cached_generation = 0;
    };

    bool professional() const { return spec_.dialect() == Dialect::Professional; }
    bool valid_type(RecordType type) const { return type >= 0 && type < static_cast<int>(types_.size()); }
    bool stored(int record) const {
        return record >= 1 && record < used_ && records_[static_cast<std::size_t>(record)].type >= 0;
    }
    // The read-ahead of the input stream: bytes [begin, end) of data are
    // read but not consumed; data[0] lies at stream position `position` (-1
    // when the stream cannot tell).
    struct InputBuffer {
        static constexpr std::size_t kSize = 64 * 1024;
        std::unique_ptr<char[]> data;
        std::size_t begin = 0, end = 0;
        std::streambuf* source = nullptr;
        std::streamoff position = -1;
        bool source_at_end = true;  // the stream stands at data[end], not where this table left it
        bool eof = false;
        std::size_t read = 0;  // bytes read from the stream in all
    };
    // Starts the line feed once a sole reader has read feed_after_ bytes of
    // an input that goes on.
    void start_feed(std::streambuf& in);
    // Decides whether the read-ahead still belongs to the stream's position.
    void attach_input(std::streambuf& in);
    // Reads more of the stream behind the unconsumed bytes; false at its end.
    bool fill_input();
    // Next line, line end removed, into `line`, and where it starts in the
    // read-ahead; false at the end of the file.
    bool read_line(std::string& line, std::size_t& start, bool& ended);
    // Leaves the stream at the first unconsumed byte.
    void position_input();
    std::size_t line_limit() const { return professional() ? kProfessionalLineLimit : kInstitutionalLineLimit; }
    // The error for a line over the limit, named by its first characters.
    static FatalError line_too_long(std::string_view id);
    bool starts_claim(RecordType type) const;
    bool is_claim_header(RecordType type) const;
    bool is_batch_header(RecordType type) const;
    void clear_types_from(RecordType first_type);
    void clear_records_from(int record);
    void batch_header(std::string_view line);
    void claim_header();
    void store(RecordType type, std::string_view line, bool has_nul, bool suspect, std::size_t line_number,
               int parent_positions[2]);
    int parent_for(RecordType type, const int parent_positions[2]) const;
    // Parent type whose selector chooses a child type's record, or -1.
    RecordType selecting_parent(RecordType type) const;
    int first_child_of(RecordType child, int parent) const;
    // first_child_of, remembered per child type until records change.
    int cached_first_child(RecordType child, int parent);
    // The current record of a type, or the one the selector moves to.
    int select_or_current(RecordType type, int selector) {
        return selector == kCurrent ? types_[static_cast<std::size_t>(type)].current : select_EMC_record(type, selector);
    }
    // The text of a field of a stored record; *start (when given) is where
    // the field begins, -1 when the record or field does not exist.
    std::string_view record_field(int record, int field, int* start = nullptr) const {
        if (start) *start = -1;
        if (!stored(record) || field < 1 || field >= EmcSpec::kFieldSlots) return {};
        const Record& r = records_[static_cast<std::size_t>(record)];
        const std::uint32_t bounds = field_bounds_[static_cast<std::size_t>(r.type) * EmcSpec::kFieldSlots +
                                                   static_cast<std::size_t>(field)];
        if (bounds == 0) return {};
        const std::size_t begin = bounds >> 16, length = bounds & EmcSpec::kLengthMask;
        if (start) *start = static_cast<int>(begin);
        const std::string& text = r.text;
        if (begin >= text.size()) return {};
        const char* p = text.data() + begin;
        const std::size_t n = std::min(text.size() - begin, length);
        // Up to a cleared (NUL) character, trailing blanks removed.
        const std::string_view value{p, without_trailing_blanks(p, r.has_nul ? up_to_nul(p, n) : n, begin)};
        // An amount, quantity or date is checked where it is read for
        // converting.
        if ((bounds & EmcSpec::kConvertedBit) != 0 && r.suspect) [[unlikely]]
            check_value(r, field, value);
        return value;
    }
    // Throws FatalError (26) when values are checked and a converted field
    // holds something other than its kind. (Out of line: the field readers
    // stay small.)
    [[gnu::cold, gnu::noinline]] void check_value(const Record& r, int field, std::string_view value) const;
    // field_view's read of a chosen record: the text, remembered for
    // clear_EMC_field.
    std::string_view read_field(int record, int field) {
        int start = -1;
        const std::string_view text = record_field(record, field, &start);
        last_read_record_ = start >= 0 ? record : 0;
        last_read_offset_ = start;
        return text;
    }
    // Length of p[0, n) without its trailing blanks, eight bytes at a time
    // (many fields are long and mostly blank): in a little-endian word the
    // last byte is the most significant, so the blanks at the end are the
    // leading zero bytes of the word XOR eight blanks. `before` bytes ahead
    // of p may be read too, which lets a short field be checked in one word.
    static std::size_t without_trailing_blanks(const char* p, std::size_t n, std::size_t before) {
        constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
        if constexpr (std::endian::native == std::endian::little) {
            while (n >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p + n - 8, 8);
                const std::uint64_t diff = word ^ kBlanks;
                if (diff != 0) return n - static_cast<std::size_t>(std::countl_zero(diff) / 8);
                n -= 8;
            }
            if (n > 0 && before >= 8 - n) {
                std::uint64_t word;
                std::memcpy(&word, p + n - 8, 8);
                const std::uint64_t diff = word ^ kBlanks;
                const auto blanks = diff == 0 ? std::size_t{8} : static_cast<std::size_t>(std::countl_zero(diff) / 8);
                return blanks >= n ? 0 : n - blanks;
            }
        }
        while (n > 0 && p[n - 1] == ' ') --n;
        return n;
    }
    // Length of p[0, n) up to its first NUL (few records have one).
    static std::size_t up_to_nul(const char* p, std::size_t n);
    // Moves the cursors as get_EMC_field does; the record chosen (0 = none).
    int field_record(RecordType type, int selector);
    void copy_field(int record, int field, std::string& out);
    bool professional_provider_differs(std::string_view line, int which) const;
    bool institutional_provider_differs(std::string_view line) const;

    EmcSpec spec_;
    LineBlanks blanks_;
    // Identifies (and checks) each line; a line feed's thread uses it once
    // the feed has started (declared before feed_, which goes first).
    // (On the heap: the feed keeps its address when the table moves.)
    std::unique_ptr<RecordCheck> check_;
    bool check_values_ = false;  // set by check_file_structure
    std::size_t line_number_ = 0;               // lines taken from the input
    InputBuffer input_;
    bool sole_reader_ = false;
    std::size_t feed_after_ = kFeedAfter;
    // The lines of a sole reader's input, split ahead (see read_EMC_claim).
    std::unique_ptr<LineFeed> feed_;
    bool no_feed_ = false;  // a feed could not be started
    // Parent type whose selector chooses each type's record (-1: none).
    std::vector<RecordType> selecting_parent_;
    // Where each field lies (EmcSpec::packed_bounds of spec_).
    const std::uint32_t* field_bounds_ = nullptr;
    std::string line_;              // line being read (its capacity is reused)
    // Index = record number; 0 is never used. Records from used_ on are free
    // (their text keeps its capacity for the next claim group).
    std::vector<Record> records_;
    int used_ = 1;
    // Changes whenever records are stored or dropped (starts at 1, so a
    // cleared cache entry never matches).
    unsigned generation_ = 1;
    std::vector<TypeState> types_;
    int next_free_ = 1;
    int batch_start_ = 0;
    int claim_start_ = 0;
    bool header_since_batch_ = false;  // a file header came after the last batch header
    int parent_da0_ = 1, parent_fa0_ = 1;  // professional parent positions
    std::string saved_provider_[2];
    bool provider_saved_ = false;
    RecordType previous_type_ = -1;
    RecordType last_record_type_ = -1;
    // Location of the field most recently read, for clear_EMC_field.
    int last_read_record_ = 0;
    int last_read_offset_ = -1;
};

}  // namespace emc
