// SPDX-License-Identifier: Apache-2.0
#include "emc/emc_spec.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>

#include "emc/claim_table.h"
#include "emc/conversions.h"
#include "emc/fatal_error.h"
#include "platform/executable.h"

#ifndef CLAIMS_DATA_DIR
// Fallback for builds that do not define the directory; data_search_dirs puts it last in the
// search order.
#define CLAIMS_DATA_DIR "/usr/local/share/emc-claims"
#endif

namespace emc {

namespace {


// The value of a zero-padded decimal column as a C integer conversion reads
// it: leading white space, an optional sign, then digits.
int column_number(std::string_view line, std::size_t pos, std::size_t len) {
    // substr throws when the position lies beyond the end, so a short line has to be answered with
    // 0 first.
    if (pos >= line.size()) return 0;
    return leading_int(line.substr(pos, len));
}

// Text up to its first NUL, as printf's %s shows it.
std::string_view c_text(std::string_view s) {
    auto nul = s.find('\0');
    return nul == std::string_view::npos ? s : s.substr(0, nul);
}

bool is_blank_line(std::string_view line) {
    for (char c : line)
        if (c != ' ' && c != '\t') return false;
    return true;
}

}  // namespace

// Sizes both tables for the dialect's record types. The bounds form one flat array, indexed by
// type * kFieldSlots + field, in which 0 marks a field with nothing to read.
EmcSpec::EmcSpec(Dialect dialect) : dialect_(dialect), tables_(std::make_shared<Tables>()) {
    const auto types = static_cast<std::size_t>(type_slot_count(dialect));
    tables_->fields.resize(types);
    tables_->bounds.assign(types * kFieldSlots, 0);
}

// Copy on write: when another holder shares the tables they are duplicated first, so that holder
// keeps what it had. Every change must go through this reference and not through tables_ directly.
EmcSpec::Tables& EmcSpec::own_tables() {
    if (tables_.use_count() > 1) tables_ = std::make_shared<Tables>(*tables_);
    return *tables_;
}

// Reads slot 0 of the type's row, where set_field leaves the number of the field it stored most
// recently. That is the highest number only if a type's fields are set in ascending order. An
// unknown type, like one without fields, gives 0.
int EmcSpec::last_field(RecordType type) const {
    const auto& fields = tables_->fields;
    if (type < 0 || type >= static_cast<int>(fields.size())) return 0;
    return fields[static_cast<std::size_t>(type)][0].start;
}

// Numbers outside 1 to kFieldSlots - 1 and unknown types are ignored silently; field 0 is refused
// because its slot holds the value last_field returns.
void EmcSpec::set_field(RecordType type, int field, FieldSpec spec) {
    if (type < 0 || type >= static_cast<int>(tables_->fields.size()) || field < 1 || field >= kFieldSlots)
        return;
    Tables& t = own_tables();
    const auto slot = static_cast<std::size_t>(type);
    t.fields[slot][static_cast<std::size_t>(field)] = spec;
    t.fields[slot][0] = FieldSpec{field, 0, 0};
    // Lines are far shorter than 64K: a field starting beyond that reads as
    // empty either way.
    const bool readable = spec.length > 0 && spec.start >= 0 && spec.start <= 0xFFFF;
    // Digit types are compared as the numbers 0-9, not as characters, because load_text has
    // already subtracted '0' from them.
    const bool converted = (spec.type >= 0 && spec.type <= 9) || spec.type == 'D';
    // Packs the field into one word: the start in the upper 16 bits, the length below it, plus a
    // flag for converted types. Start 10 and length 5 without the flag give 0x000A0005. The length
    // is capped, not masked, so an oversized one cannot wrap to a small one.
    t.bounds[slot * kFieldSlots + static_cast<std::size_t>(field)] =
        readable ? static_cast<std::uint32_t>(spec.start) << 16 |
                       static_cast<std::uint32_t>(std::min<int>(spec.length, kLengthMask)) |
                       (converted ? kConvertedBit : 0)
                 : 0;
}

// Each line holds the record type (3 characters or 2), then field number (2), start (3), length
// (3) and an optional type code. The institutional line "2005010012D" describes record 20, field
// 5, start 10, length 12, type 'D'. An unknown record type throws, while a malformed line is only
// noted, for load_spec_file to reject.
void EmcSpec::load_text(std::string_view bytes) {
    const bool prof = dialect_ == Dialect::Professional;
    const std::size_t id_len = prof ? 3 : 2;
    const std::size_t min_len = prof ? 11 : 10;  // through the length column
    std::size_t pos = 0;
    int line_number = 0;
    first_malformed_line_ = 0;
    auto malformed = [&] {
        if (first_malformed_line_ == 0) first_malformed_line_ = line_number;
    };
    while (pos < bytes.size()) {
        ++line_number;
        std::size_t end = bytes.find('\n', pos);
        std::string_view line =
            bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // Advanced before any of the continues below; otherwise a skipped line would be read again
        // forever.
        pos = end == std::string_view::npos ? bytes.size() : end + 1;
        // A carriage return left in place could be taken for the type code that follows the
        // length.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (is_blank_line(line)) continue;

        RecordType type = -1;
        if (prof) {
            type = EMC_type_index(line.substr(0, id_len));
            if (type < 0)
                throw FatalError(exit_code::kUnsupportedRecordType,
                                 "\n\n Unsupported EMC Record Type: " +
                                     std::string(c_text(line.substr(0, id_len))) +
                                     "\n Program Terminated");
        } else {
            // Too short a line becomes -1 and so ends in the same error as an unknown number. The
            // range test also stops a signed text such as "-5" from reaching inst_type_slot.
            int number = line.size() >= 2 ? column_number(line, 0, 2) : -1;
            type = number >= 0 && number <= 99 ? inst_type_slot(number) : -1;
            if (type < 0)
                throw FatalError(exit_code::kUnsupportedRecordType,
                                 "\n\n Unsupported EMC Record Type: " +
                                     std::string(c_text(line.substr(0, 2))) +
                                     "\n Program Terminated");
        }
        if (line.size() < min_len) {
            malformed();
            continue;
        }

        const std::size_t base = id_len;
        for (std::size_t i = base; i < min_len; ++i)
            if (line[i] < '0' || line[i] > '9') {
                // The break leaves only this check; the line is still parsed with whatever
                // column_number makes of it.
                malformed();
                break;
            }
        int field_number = column_number(line, base, 2);
        if (field_number < 1 || field_number >= kFieldSlots) continue;
        FieldSpec spec;
        spec.start = column_number(line, base + 2, 3);
        spec.length = column_number(line, base + 5, 3);
        if (line.size() > base + 8) {
            char code = line[base + 8];
            spec.type = code >= '0' && code <= '9' ? static_cast<char>(code - '0') : code;
        }
        set_field(type, field_number, spec);
    }
}

// Cuts the version to three characters or two: "30051" names "emcsp300.dat" for professional and
// "emcspc30.dat" for institutional claims. A shorter version is used whole.
std::string spec_file_name(Dialect dialect, const std::string& version) {
    std::string_view v = c_text(version);
    if (dialect == Dialect::Professional) return "emcsp" + std::string(v.substr(0, 3)) + ".dat";
    return "emcspc" + std::string(v.substr(0, 2)) + ".dat";
}

std::vector<std::filesystem::path> data_search_dirs(const std::filesystem::path& working_dir,
                                                    const std::filesystem::path& executable) {
    std::vector<std::filesystem::path> dirs{working_dir};
    if (!executable.empty()) {
        // Normalizing works on the text alone, without touching the disk, and lets the comparison
        // below recognize the compiled-in directory.
        auto beside = (executable.parent_path() / CLAIMS_DATA_DIR_FROM_BIN).lexically_normal();
        dirs.push_back(beside);
    }
    const std::filesystem::path compiled_in(CLAIMS_DATA_DIR);
    if (dirs.back() != compiled_in) dirs.push_back(compiled_in);
    return dirs;
}

std::vector<std::filesystem::path> default_spec_dirs(const std::filesystem::path& working_dir) {
    return data_search_dirs(working_dir, platform::RunningExecutable());
}

// The first directory with a regular file of that name wins, and an empty path means none has it.
// The error_code form makes an inaccessible directory count as a miss instead of throwing.
std::filesystem::path locate_spec_file(const std::string& name,
                                       const std::vector<std::filesystem::path>& dirs) {
    for (const auto& dir : dirs) {
        std::error_code ec;
        auto candidate = dir / name;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

EmcSpec load_spec_file(Dialect dialect, const std::string& version,
                       const std::vector<std::filesystem::path>& dirs) {
    const bool prof = dialect == Dialect::Professional;
    auto not_supported = [&] {
        return FatalError(exit_code::kSpecMissing,
                          std::string(prof ? "\n\n" : "") +
                              "Unable to open EMC Record Specification\n  EMC Version " +
                              std::string(c_text(version)) + " Not Supported");
    };

    // The version comes from the input file: it names a file in the search
    // directories and never a path.
    const std::size_t used = prof ? 3 : 2;
    for (char c : c_text(version).substr(0, used)) {
        auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) throw not_supported();
    }

    const std::string name = spec_file_name(dialect, version);
    std::FILE* file = nullptr;
    for (const auto& dir : dirs) {
        std::error_code ec;
        auto candidate = dir / name;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        // A file that exists but cannot be opened does not end the search; the next directory gets
        // its turn.
        file = std::fopen(candidate.c_str(), "rb");
        if (file) break;
    }
    if (!file) throw not_supported();

    std::string bytes;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);

    EmcSpec spec(dialect);
    try {
        spec.load_text(bytes);
    } catch (...) {
        // The handle has no owner that would close it, so it is closed here before the error from
        // load_text travels on.
        std::fclose(file);
        throw;
    }
    // Everything the converter reads must be described, within the lines
    // the reader accepts: a file cut short or emptied would otherwise turn
    // every claim into empty segments.
    std::string unusable;
    const std::size_t line_limit = prof ? ClaimTable::kProfessionalLineLimit : ClaimTable::kInstitutionalLineLimit;
    if (spec.first_malformed_line() != 0) {
        unusable = "Line " + std::to_string(spec.first_malformed_line()) + " Malformed";
    } else {
        // Institutional slots are checked from 1, professional ones from 0. The unusable test in
        // the condition ends this loop after the inner break, so the first problem found is the
        // one reported.
        for (RecordType t = prof ? 0 : 1; t < type_slot_count(dialect) && unusable.empty(); ++t) {
            const std::string name = record_type_name(dialect, t);
            if (spec.last_field(t) == 0) {
                unusable = "No Fields for Record Type " + name;
                break;
            }
            for (int f = 1; f < EmcSpec::kFieldSlots; ++f) {
                const FieldSpec& fs = spec.field(t, f);
                // Start plus length may equal the limit but not pass it: 310 + 10 fits a limit of
                // 320 and fails one of 319. Fields of length 0 are exempt.
                if (fs.length > 0 && static_cast<std::size_t>(fs.start) + static_cast<std::size_t>(fs.length) > line_limit) {
                    unusable = "Field " + name + "-" + std::to_string(f) +
                               " Ends Beyond Column " + std::to_string(line_limit);
                    break;
                }
            }
        }
    }
    // Closed before either throw below, and an unusable specification is reported ahead of a
    // failed close.
    int rc = std::fclose(file);
    if (!unusable.empty()) {
        throw FatalError(exit_code::kSpecMissing, std::string(prof ? "\n\n" : "") + "EMC Record Specification " + name +
                                                      " Unusable: " + unusable + "\n  EMC Version " +
                                                      std::string(c_text(version)) + " Not Supported");
    }
    if (rc != 0) {
        throw FatalError(exit_code::kSpecCloseFailed,
                         prof ? "\n\n Abnormal Termination\nEMC Specification Close Failed\nFile RC " +
                                    std::to_string(rc) + "\n\n"
                              : std::string("\n\n Abnormal Termination\nEMC Specification Close Failed\n\n"));
    }
    return spec;
}

}  // namespace emc
