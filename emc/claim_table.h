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
    // Professional tables hold at most 2999 records, institutional 9999.
    explicit ClaimTable(EmcSpec spec);

    const EmcSpec& spec() const { return spec_; }
    Dialect dialect() const { return spec_.dialect(); }

    // Characters that must never reach the output (the delimiters in force):
    // the reader replaces each of them in an input line by a blank.
    void set_blanked_characters(std::string chars) { blanked_ = std::move(chars); }

    // Reads the next claim group. 0 when a group was read, -1 at the end of the
    // file with no further claim. The stream is left at the first record not
    // consumed. Line ends (LF or CR LF) are removed. Throws FatalError on
    // overlong lines (18), blank identifiers (20), unknown professional
    // identifiers (12), table overflow (16).
    int read_EMC_claim(std::istream& in);

    // Copies field `field` of the record chosen by `selector` (kCurrent,
    // kPrevious, kNext, kFirst, kLast or n >= 1) into `out`, trailing blanks
    // removed. Returns the record number read (professional; 0 = none);
    // institutional tables return 0 in every case.
    int get_EMC_field(RecordType type, int selector, int field, std::string& out);
    // The same, returning the text (for writers that need no record number).
    std::string field(RecordType type, int field, int selector = kCurrent);

    int select_EMC_record(RecordType type, int selector);
    int next_EMC_nonblank(RecordType type, int selector, int field, std::string& out);
    int EMC_parent(int record) const;
    // Blanks (NUL) the first character of the field most recently read.
    void clear_EMC_field();
    // Whole stored text of a record (empty for 0 or an unused number).
    std::string_view EMC_record_text(int record) const;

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

private:
    struct Record {
        std::string text;
        RecordType type = -1;
        int prev = 0, next = 0, parent = 0;
    };
    struct TypeState {
        int count = 0, first = 0, last = 0, current = 0;
    };

    EmcSpec spec_;
    std::string blanked_;
    std::vector<Record> records_;   // index = record number; 0 is never used
    std::vector<TypeState> types_;
    int next_free_ = 1;
    int batch_start_ = 0;
    int claim_start_ = 0;
    int parent_da0_ = 1, parent_fa0_ = 1;  // professional parent positions
    std::string saved_provider_[2];
    std::string previous_id_;
    int previous_type_ = -1;
    // Location of the field most recently read, for clear_EMC_field.
    int last_read_record_ = 0;
    int last_read_offset_ = -1;
};

}  // namespace emc
