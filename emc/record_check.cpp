// SPDX-License-Identifier: Apache-2.0
#include "emc/record_check.h"

#include "emc/conversions.h"
#include "emc/fatal_error.h"
#include "emc/file_structure.h"
#include "emc/file_trailer.h"

namespace emc {

namespace {

constexpr const char* kBlankId = "\n\n Blank Record ID on Input File\n Program Terminated";

// Text up to its first NUL, as printf's %s shows it.
std::string c_text(std::string_view s) {
    const auto nul = s.find('\0');
    return std::string(nul == std::string_view::npos ? s : s.substr(0, nul));
}

}  // namespace

RecordCheck::RecordCheck(EmcSpec spec) : spec_(std::move(spec)) {}
// Defined here rather than in the header, where FileStructure is only declared: destroying the
// unique_ptr needs the complete type.
RecordCheck::~RecordCheck() = default;
RecordCheck::RecordCheck(RecordCheck&&) noexcept = default;
RecordCheck& RecordCheck::operator=(RecordCheck&&) noexcept = default;

void RecordCheck::check_file_structure() {
    structure_ = std::make_unique<FileStructure>(spec_);
    const std::uint32_t* bounds = spec_.packed_bounds();
    const auto types = static_cast<std::size_t>(type_slot_count(spec_.dialect()));
    // Emptying the lists first keeps a second call from adding every field twice.
    converted_.assign(types, {});
    for (std::size_t t = 0; t < types; ++t) {
        for (int f = 1; f < EmcSpec::kFieldSlots; ++f) {
            // One flat table holds kFieldSlots words per type, so field 3 of type 5 is word 5 *
            // kFieldSlots + 3. The upper 16 bits are the field's start, the masked low bits its
            // length.
            const std::uint32_t b = bounds[t * EmcSpec::kFieldSlots + static_cast<std::size_t>(f)];
            if ((b & EmcSpec::kConvertedBit) != 0)
                converted_[t].push_back({b >> 16, b & EmcSpec::kLengthMask,
                                         spec_.field(static_cast<RecordType>(t), f).type == 'D'});
        }
    }
}

RecordType RecordCheck::identify(std::string_view line) const {
    if (spec_.dialect() == Dialect::Professional) {
        // A shorter line gives a shorter identifier, not an exception: "CA" is unsupported, while
        // an empty line counts as blank.
        const std::string_view id = line.substr(0, 3);
        if (id.find_first_not_of(' ') == std::string_view::npos)
            throw FatalError(exit_code::kBlankRecordId, kBlankId);
        const RecordType type = EMC_type_index(id);
        if (type < 0)
            throw FatalError(exit_code::kUnsupportedRecordType,
                             "\n\n Unsupported EMC Record Type: " + c_text(id) + "\n Program Terminated");
        return type;
    }
    if (line.empty()) throw FatalError(exit_code::kBlankRecordId, kBlankId);
    // A single character cannot name a two-digit type.
    if (line.size() < 2) return -1;
    const int number = leading_int(line.substr(0, 2));
    if (number < 0 || number > 99) return -1;
    return inst_type_slot(number);
}

// Needs check_file_structure to have run and a type of 0 or more, since the type indexes
// converted_ directly. Stops at the first bad field.
bool RecordCheck::holds_invalid_value(RecordType type, std::string_view line) const {
    for (const ConvertedField& f : converted_[static_cast<std::size_t>(type)]) {
        // substr throws when the start lies past the end of the line, so fields a short line does
        // not reach are skipped; one it reaches partly is judged by the part present.
        if (f.start >= line.size()) continue;
        std::string_view value = line.substr(f.start, f.length);
        while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
        if (!value.empty() && !is_valid_value(value, f.date)) return true;
    }
    return false;
}

LineVerdict RecordCheck::classify(std::string_view line, bool has_nul, bool ended, std::size_t number,
                                  bool claim_read) {
    LineVerdict verdict;
    // Before check_file_structure only the type is found, and suspect stays false whatever the
    // line holds.
    if (!structure_) {
        verdict.type = identify(line);
        return verdict;
    }
    if (line.find_first_not_of(' ') == std::string_view::npos && structure_->pass_over_blank_line()) {
        verdict.pass_over = true;
        return verdict;
    }
    // identify belongs inside the try: a cut last line may end within its identifier, and that too
    // is reported as the missing trailer.
    try {
        verdict.type = identify(line);
        // A record held back for the next group skips only the structure check; its fields are
        // still examined below.
        if (verdict.type >= 0 && !(claim_read && starts_claim_group(spec_.dialect(), verdict.type)))
            structure_->check(verdict.type, line, has_nul, ended, number);
    } catch (const FatalError&) {
        // A last line cut short: the file ended before its trailer.
        if (!ended) throw FatalError(exit_code::kMissingFileTrailer, missing_file_trailer_message(spec_.dialect()));
        throw;
    }
    // A NUL cuts fields short where they are read: such a record is looked
    // at there.
    if (verdict.type >= 0) verdict.suspect = has_nul || holds_invalid_value(verdict.type, line);
    return verdict;
}

}  // namespace emc
