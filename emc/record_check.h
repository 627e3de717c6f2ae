// SPDX-License-Identifier: Apache-2.0
// What the claim table learns of an input line before it stores it: the
// record type, and (once the file structure is checked) whether the record
// fits the structure of the file and whether its amount, quantity and date
// fields hold what they should. The lines of a large input are checked on
// the line feed's thread, ahead of the conversion.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "emc/emc_spec.h"
#include "emc/record_types.h"

namespace emc {

class FileStructure;

// Whether a record ends the claim group before it (and starts the next):
// AA0, AA1, BA0, BA1, BA2, CA0 / 01, 02, 10, 11, 20.
inline bool starts_claim_group(Dialect dialect, RecordType type) {
    return dialect == Dialect::Professional ? type >= rt::AA0 && type <= rt::CA0 : type >= 1 && type <= it(20);
}

// One line as the checks see it.
struct LineVerdict {
    RecordType type = -1;    // -1: an institutional line of a type that is passed over
    bool pass_over = false;  // a blank line after the file trailer: no record at all
    // A field read for converting (amount, quantity, date) holds a value
    // that is none of these: reading it ends the run (require_valid_value).
    bool suspect = false;
};

class RecordCheck {
public:
    explicit RecordCheck(EmcSpec spec);
    ~RecordCheck();
    RecordCheck(RecordCheck&&) noexcept;
    RecordCheck& operator=(RecordCheck&&) noexcept;

    // From now on every line is checked against the structure of a whole
    // TRANS.DAT (FileStructure) and its converted fields are looked at.
    void check_file_structure();
    bool checks_structure() const { return structure_ != nullptr; }

    // The record type of a line. Throws FatalError for a professional line
    // whose identifier is blank (20) or unknown (12), and for an empty
    // institutional line (20); other institutional lines of an unknown type
    // give -1.
    RecordType identify(std::string_view line) const;
    // identify, and when the structure is checked: blank lines after the
    // file trailer are passed over, the record is checked in file order, its
    // converted fields are looked at, and a last line cut short (`ended`
    // false) that fails a check is the missing file trailer (22). In a group
    // that holds a claim header already (`claim_read`) a record that starts
    // a claim group is not checked: it ends the group, and is checked when
    // it is read again for the next one.
    LineVerdict classify(std::string_view line, bool has_nul, bool ended, std::size_t number, bool claim_read);

private:
    // Where a converted field of a record type lies.
    struct ConvertedField {
        std::size_t start, length;
        bool date;  // else an amount or quantity
    };
    bool holds_invalid_value(RecordType type, std::string_view line) const;

    EmcSpec spec_;
    std::unique_ptr<FileStructure> structure_;
    std::vector<std::vector<ConvertedField>> converted_;  // per record type
};

}  // namespace emc
