// The claim table: one claim group of TRANS.DAT at a time (file header and
// batch records stay), with per-type cursors, same-type links and parent links,
// and the accessors every segment writer reads fields through.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "emc/emc_spec.h"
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

    const EmcSpec& spec() const { return spec_; }
    Dialect dialect() const { return spec_.dialect(); }

    // Characters that must never reach the output (the delimiters in force):
    // the reader replaces each of them in an input line by a blank.
    void set_blanked_characters(std::string chars) { blanked_ = std::move(chars); }

    // Reads the next claim group. 0 when a group was read, -1 at the end of the
    // file with no further claim. The stream is left at the first record not
    // consumed (it must be seekable). Line ends (LF or CR LF) are removed; a
    // last line without a line end is read whole. Throws FatalError on
    // overlong lines (18), blank identifiers or empty lines (20), unknown
    // professional identifiers (12), table overflow (16), allocation failures
    // (32, 33). Institutional lines of an unknown type are passed over.
    int read_EMC_claim(std::istream& in);

    // Copies field `field` of the record chosen by `selector` (kCurrent,
    // kPrevious, kNext, kFirst, kLast or n >= 1) into `out`, trailing blanks
    // removed. The copy stops at the end of a short line and at a cleared
    // (NUL) character. Child types (DA1 under DA0, FB0 under FA0, 31 under
    // 30, ...) apply the selector to their parent type and read the first
    // child of the chosen parent. Returns the record number read
    // (professional; 0 = none); institutional tables return 0 in every case.
    int get_EMC_field(RecordType type, int selector, int field, std::string& out);
    // The same, returning the text (for writers that need no record number).
    std::string field(RecordType type, int field, int selector = kCurrent);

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

    // Per-type bookkeeping, for the writers that walk records themselves.
    int count(RecordType type) const;
    int first(RecordType type) const;
    int last(RecordType type) const;
    int current(RecordType type) const;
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
    };
    struct TypeState {
        int count = 0, first = 0, last = 0, current = 0;
    };

    bool professional() const { return spec_.dialect() == Dialect::Professional; }
    bool valid_type(RecordType type) const;
    bool stored(int record) const;
    // Reads one line without its line end; false at the end of the file.
    bool read_line(std::streambuf& in, std::string& line);
    // Identifies a record line: its slot, or -1 for an institutional line
    // that is passed over. Throws for professional lines it cannot accept.
    RecordType identify(const std::string& line) const;
    bool starts_claim(RecordType type) const;
    bool is_claim_header(RecordType type) const;
    bool is_batch_header(RecordType type) const;
    void clear_types_from(RecordType first_type);
    void clear_records_from(int record);
    void batch_header(const std::string& line);
    void claim_header();
    void store(RecordType type, std::string line, int parent_positions[2]);
    int parent_for(RecordType type, const int parent_positions[2]) const;
    // Parent type whose selector chooses a child type's record, or -1.
    RecordType selecting_parent(RecordType type) const;
    int first_child_of(RecordType child, int parent) const;
    std::string_view field_view(int record, int field) const;
    void copy_field(int record, int field, std::string& out);
    bool professional_provider_differs(const std::string& line, int which) const;
    bool institutional_provider_differs(const std::string& line) const;

    EmcSpec spec_;
    std::string blanked_;
    std::vector<Record> records_;   // index = record number; 0 is never used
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
