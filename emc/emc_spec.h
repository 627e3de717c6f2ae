// SPDX-License-Identifier: Apache-2.0
// The EMC record specification: for every record type, where each numbered
// field (1-98) starts in the record line and how long it is.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "emc/record_types.h"

namespace emc {

struct FieldSpec {
    int start = 0;      // 0-based offset of the first character in the line
    int length = 0;     // 0: field not described, reads as empty
    char type = 0;      // type code; a digit is stored as its value 0-9
};

class EmcSpec {
public:
    static constexpr int kFieldSlots = 99;  // slot 0 holds the last field number loaded
    static constexpr FieldSpec kNoField{};

    explicit EmcSpec(Dialect dialect = Dialect::Professional);
    // Copying shares the tables, so it is cheap; there is no separate move,
    // which would leave a specification without tables behind.
    EmcSpec(const EmcSpec&) = default;
    EmcSpec& operator=(const EmcSpec&) = default;

    Dialect dialect() const { return dialect_; }
    // Field n (1-98) of a record type; an empty FieldSpec for anything outside.
    const FieldSpec& field(RecordType type, int field) const {
        const auto& fields = tables_->fields;
        if (type < 0 || type >= static_cast<int>(fields.size()) || field < 1 || field >= kFieldSlots)
            return kNoField;
        return fields[static_cast<std::size_t>(type)][static_cast<std::size_t>(field)];
    }
    // Number of the last field line loaded for the type (slot 0).
    int last_field(RecordType type) const;

    // Parses specification lines: professional lines hold the identifier in
    // columns 1-3, the field number in 4-5, start 6-8, length 9-11 and the
    // type code in 12; institutional lines the type number in 1-2, field 3-4,
    // start 5-7, length 8-10 and the type code in 11. Lines end in CR LF or
    // LF; blank lines, lines too short to hold the length and lines for field
    // 0 or 99 are passed over. Throws FatalError (exit 12) on an unknown
    // record type.
    void load_text(std::string_view bytes);
    // Number (from 1) of the first line load_text passed over as malformed
    // (too short, or a number column that is not all digits); 0 for none.
    int first_malformed_line() const { return first_malformed_line_; }

    // Describes field n (1-98) of a type; anything outside is ignored.
    void set_field(RecordType type, int field, FieldSpec spec);

    // Where each field lies, packed small for the record readers: entry
    // type * kFieldSlots + field holds start << 16 | length, 0 for a field
    // that reads as empty (not described, or starting beyond 64K). Amount,
    // quantity and date fields (type code 0-9 or D) also carry
    // kConvertedBit, so that a reader can check their values.
    static constexpr std::uint32_t kConvertedBit = 0x8000;
    static constexpr std::uint32_t kLengthMask = 0x7FFF;
    const std::uint32_t* packed_bounds() const { return tables_->bounds.data(); }

private:
    struct Tables {
        std::vector<std::array<FieldSpec, kFieldSlots>> fields;
        std::vector<std::uint32_t> bounds;
    };
    // Copies of a specification share its tables (a converter hands one to
    // every claim table it makes); the first change to a shared copy makes
    // the tables its own.
    Tables& own_tables();

    Dialect dialect_;
    std::shared_ptr<Tables> tables_;
    int first_malformed_line_ = 0;
};

// "emcsp%3.3s.dat" (professional) or "emcspc%2.2s.dat" (institutional).
std::string spec_file_name(Dialect dialect, const std::string& version);

// The directories a converter searches for its data files (the record
// specification "emcsp301.dat", "emcspc60.dat", ...), in order: the working
// directory; the data directory of the install tree the program runs from,
// "../share/emc-claims" from the bin/ folder of `executable` (left out when
// `executable` is empty), so an unpacked or copied install tree finds its own
// files; last the data directory compiled in at build time.
std::vector<std::filesystem::path> data_search_dirs(const std::filesystem::path& working_dir,
                                                    const std::filesystem::path& executable);

// data_search_dirs for the running program.
std::vector<std::filesystem::path> default_spec_dirs(const std::filesystem::path& working_dir);

// First existing regular file of that name in the directories; empty path
// when none.
std::filesystem::path locate_spec_file(const std::string& name,
                                       const std::vector<std::filesystem::path>& dirs);

// Opens and loads the specification for a version from the first directory
// that has it. Throws FatalError: exit 10 when no file can be opened (also
// when the version holds a path separator or a control character, so the
// header record can never name a file elsewhere) or when the file is not a
// usable specification (a malformed line, a record type without fields, a
// field ending beyond the longest record line), 12 on an unknown record
// type, 14 when closing fails.
EmcSpec load_spec_file(Dialect dialect, const std::string& version,
                       const std::vector<std::filesystem::path>& dirs);

// The record specification of an EMC version, for converters that take it
// from elsewhere than the search directories (loaded once for many inputs);
// throws FatalError like load_spec_file when there is none.
using SpecSource = std::function<EmcSpec(const std::string& version)>;

}  // namespace emc
