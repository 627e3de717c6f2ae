// SPDX-License-Identifier: Apache-2.0
// The structure of a TRANS.DAT, checked record by record as the claim table
// reads it, so that a damaged file (a partial copy followed by the whole
// file, a transfer resumed at the wrong place, a record deleted by hand) ends
// the run instead of converting into claims that are merged, emptied or
// billed to the wrong patient. Invariants of a file that passes:
// (1) order: file header (AA0 / 01, then AA1 / 02), per batch the batch
//     header (BA0 / 10, then BA1, BA2 / 11; a file may also hold claims
//     without any batch header, never some of each), per claim the claim header
//     (CA0 / 20), its records and the claim trailer (XA0 / 90, then 91);
//     a batch trailer (YA0 / 95) may close a batch and a file trailer
//     (ZA0 / 99) closes the file; a later file header starts another file;
//     after the last file trailer only blank lines follow.
// (2) identity: every record of a claim that carries a patient control
//     number (field 3) carries the claim's own.
// (3) counts and totals: wherever a trailer fills a count or total (neither
//     blank nor zero) it equals what was read: the claim trailer's records
//     per record group, the batch and file trailers' claims, service lines,
//     batches and total charges. The claim trailer's physical record count is
//     not checked: producers disagree on whether it counts the trailer.
// Failures end the run with FatalError (exit 24), naming the record and its
// line in TRANS.DAT. The values of amount, quantity and date fields are
// checked where the claim table hands them to a writer (require_valid_value).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "emc/emc_spec.h"
#include "emc/record_types.h"

namespace emc {

class FileStructure {
public:
    explicit FileStructure(const EmcSpec& spec);

    // Checks the next record of the file (line: its line number, from 1;
    // line_ended: the line had its line end, so the file was not cut inside
    // it).
    // has_nul: the text holds a NUL (a field stops at it).
    void check(RecordType type, std::string_view text, bool has_nul, bool line_ended, std::size_t line);
    // Whether a line that is no record may be passed over: blank or empty
    // lines (a DOS end-of-file mark is blanked like every control
    // character) after the file trailer. Once one was passed over, only such
    // lines may follow.
    bool pass_over_blank_line();

    // The record identifier as a message shows it ("FA0", "60").
    std::string record_name(RecordType type) const;

private:
    enum class Role : std::uint8_t {
        FileHeader, FileHeaderMore, BatchHeader, BatchHeaderMore, ClaimHeader, ClaimRecord,
        ClaimTrailer, ClaimTrailerMore, BatchTrailer, FileTrailer, Other
    };
    enum class Place : std::uint8_t { Start, InFile, InBatchHeader, InClaim, AfterClaim, AfterBatch, AfterFile };
    struct TypeInfo {
        Role role = Role::Other;
        int group = -1;  // record group the claim trailer counts (-1: none)
        int id_start = -1, id_length = 0;  // the patient control number (field 3)
    };
    // Totals kept for one batch or one file.
    struct Totals {
        long long claims = 0, lines = 0, batches = 0;
        std::array<long long, 4> charges{};
    };

    void check_order(RecordType type, Role role, std::size_t line);
    void check_identity(RecordType type, std::string_view text, bool has_nul, std::size_t line);
    void claim_trailer(RecordType type, std::string_view text, std::size_t line);
    // The counts and totals of a batch trailer (file: of a file trailer).
    void totals_trailer(RecordType type, std::string_view text, std::size_t line, const Totals& read,
                        bool file) const;
    // Compares a count or total field with what was read (`decimals` < 0:
    // a plain count); blank or zero fields are not compared.
    void expect(RecordType type, int field, std::string_view text, long long read, std::string_view what,
                std::size_t line) const;
    std::string_view field_text(RecordType type, int field, std::string_view text) const;
    [[noreturn]] void damaged(RecordType type, std::size_t line, const std::string& what) const;

    EmcSpec spec_;  // copies share their tables
    bool professional_;
    std::vector<TypeInfo> types_;
    Place place_ = Place::Start;
    RecordType previous_ = -1;
    bool blank_after_trailer_ = false;
    bool batchless_ = false;  // the file's claims come without batch headers
    // The claim being read.
    std::string claim_id_;
    std::array<long long, 7> group_counts_{};
    Totals batch_, file_;
};

// Throws FatalError (26) unless `value` (a field of a record on line `line`,
// trailing blanks removed, not empty) is what its type code says: zoned
// digits (leading blanks, a sign digit first or last) or "Z" (an explicit
// zero) for an amount or quantity (type code 0-9), a real CCYYMMDD date or
// zeros for a date (type code D).
void require_valid_value(const EmcSpec& spec, RecordType type, int field, std::string_view value, std::size_t line);
// The same test without the error: whether the value is valid.
bool is_valid_value(const EmcSpec& spec, RecordType type, int field, std::string_view value);
// The same for a value known to be a date or an amount or quantity.
bool is_valid_value(std::string_view value, bool date);

// The amount a zoned decimal field holds, in its smallest units (leading
// blanks, digits, a sign digit first or last); false when it holds anything
// else or more than 18 digits.
bool zoned_value(std::string_view text, long long& value);
// Whether text (trailing blanks removed) is a real CCYYMMDD date.
bool is_calendar_date(std::string_view text);

}  // namespace emc
