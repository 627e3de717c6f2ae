// SPDX-License-Identifier: Apache-2.0
#include "emc/file_structure.h"

#include <cstring>

#include "emc/fatal_error.h"
#include "emc/file_trailer.h"

namespace emc {

namespace {

// Record lengths of the public layouts: a trailer that stops short of them
// without a line end was cut off.
constexpr std::size_t kProfessionalRecordLength = 320;
constexpr std::size_t kInstitutionalRecordLength = 192;

// Narrows the view without copying, so the result points into the same characters as the argument.
// Text made up of spaces alone comes back empty, which the callers take as no value.
std::string_view without_trailing_blanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digit and sign a zoned sign character stands for; false for any other.
bool zoned_sign(char c, int& digit, bool& negative) {
    // Lower-case letters count as their capitals: 'c' is read as 'C' and gives digit 3 positive,
    // 'l' is read as 'L' and gives digit 3 negative. The braces lie outside a-z and pass through
    // unchanged.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '{') digit = 0, negative = false;
    else if (c >= 'A' && c <= 'I') digit = c - 'A' + 1, negative = false;
    else if (c == '}') digit = 0, negative = true;
    else if (c >= 'J' && c <= 'R') digit = c - 'J' + 1, negative = true;
    else return false;
    return true;
}

// Stops at 10 to the 18th, the largest power of ten a 64-bit long long can hold, so a larger n
// returns that same value instead of overflowing.
long long power_of_ten(std::size_t n) {
    long long p = 1;
    for (std::size_t i = 0; i < n && i < 18; ++i) p *= 10;
    return p;
}

// Puts the implied decimal point back for messages: 12345 with 2 decimals becomes "123.45".
// Integer arithmetic throughout keeps the cents exact.
std::string amount_text(long long value, int decimals) {
    if (decimals <= 0) return std::to_string(value);
    const long long scale = power_of_ten(static_cast<std::size_t>(decimals));
    const long long whole = value / scale, part = (value < 0 ? -value : value) % scale;
    std::string fraction = std::to_string(part);
    // Restores the leading zeros that to_string drops: a part of 5 with 2 decimals has to read
    // "05", or 1.05 would show as 1.5.
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    // Division truncates toward zero, so -5 with 2 decimals has a whole part of 0 and its sign
    // would be lost; it is added by hand to give "-0.05". For -150 the whole part is -1 and
    // already carries the sign.
    return (value < 0 && whole == 0 ? "-" : "") + std::to_string(whole) + "." + fraction;
}

// Printable form of a field value for a message (control characters are
// blanked when lines are read; NUL and bytes above 126 show as '?').
std::string shown(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
    return out;
}

}  // namespace

// Reads a number whose sign shares a character with one of its digits. "1234E" gives 12345,
// because 'E' stands for 5 positive, and "12L" gives -123, because 'L' stands for 3 negative.
// Plain digits such as "120" are read as positive. Blank text and stray characters return false.
bool zoned_value(std::string_view text, long long& value) {
    text = without_trailing_blanks(text);
    if (text.empty()) return false;
    std::size_t begin = 0, end = text.size();
    bool negative = false;
    // -1 means that no sign character was found; 0 cannot serve, since it is the digit that '{'
    // and '}' stand for.
    long long sign_digit = -1;
    int digit = 0;
    bool neg = false;
    // The sign rides on the first character, or else on the last.
    if (zoned_sign(text[0], digit, neg)) {
        sign_digit = digit, negative = neg, begin = 1;
    } else {
        while (begin < end && text[begin] == ' ') ++begin;  // right-aligned in a blank field
        if (begin < end && zoned_sign(text[end - 1], digit, neg)) sign_digit = digit, negative = neg, --end;
    }
    if (end - begin > 18) return false;
    long long v = 0;
    std::size_t digits = 0;
    if (sign_digit >= 0 && begin == 1) v = sign_digit, digits = 1;
    for (std::size_t i = begin; i < end; ++i) {
        if (!is_digit(text[i])) return false;
        v = v * 10 + (text[i] - '0');
        ++digits;
    }
    if (sign_digit >= 0 && begin != 1) v = v * 10 + sign_digit, ++digits;
    if (digits == 0 || digits > 18) return false;
    // The result is written here alone, so a failed call leaves the caller's variable as it was.
    // claim_trailer relies on this to keep a charge at zero.
    value = negative ? -v : v;
    return true;
}

// Takes eight digits as four for the year, two for the month and two for the day. "20240229"
// passes, while "20230229" and "19000229" fail, because neither year is a leap year.
bool is_calendar_date(std::string_view text) {
    text = without_trailing_blanks(text);
    if (text.size() != 8) return false;
    for (char c : text)
        if (!is_digit(c)) return false;
    // Converts without checking, so it may run only after the loop above has established that all
    // eight characters are digits.
    auto number = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const int year = number(0, 4), month = number(4, 2), day = number(6, 2);
    // The month has to be tested before kDays is indexed with month - 1 below; month 0 or 13 would
    // read outside the array.
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Works out the role, count group and control number position of each record type once, so that
// check can look them up by type for every record instead of deriving them again.
FileStructure::FileStructure(const EmcSpec& spec)
    : spec_(spec), professional_(spec.dialect() == Dialect::Professional) {
    types_.resize(static_cast<std::size_t>(type_slot_count(spec.dialect())));
    for (std::size_t t = 0; t < types_.size(); ++t) {
        const auto type = static_cast<RecordType>(t);
        TypeInfo& info = types_[t];
        if (professional_) {
            switch (type) {
            case rt::AA0: info.role = Role::FileHeader; break;
            case rt::AA1: info.role = Role::FileHeaderMore; break;
            case rt::BA0: info.role = Role::BatchHeader; break;
            case rt::BA1: case rt::BA2: info.role = Role::BatchHeaderMore; break;
            case rt::CA0: info.role = Role::ClaimHeader; break;
            case rt::XA0: info.role = Role::ClaimTrailer; break;
            case rt::YA0: info.role = Role::BatchTrailer; break;
            case rt::ZA0: info.role = Role::FileTrailer; break;
            default: info.role = type > rt::CA0 && type < rt::XA0 ? Role::ClaimRecord : Role::Other;
            }
            // The claim trailer counts the Cxx, Dxx, Exx, Fxx, Gxx and Hxx
            // records (the claim header among the Cxx).
            const std::string_view name = EMC_type_name(type);
            // The group number follows the letter: Cxx is 0, FA0 is 3, Hxx is 5. claim_trailer
            // adds 4 to it to find the trailer field holding that count, so the two must change
            // together.
            if (type >= rt::CA0 && type < rt::XA0 && !name.empty() && name[0] >= 'C' && name[0] <= 'H')
                info.group = name[0] - 'C';
        } else {
            const int number = inst_type_number(type);
            // Roles go by the record type number, not by the slot index. The group below comes
            // from the tens digit: type 61 gives 6 - 2 = 4, which claim_trailer compares with
            // field 5 + 4 = 9.
            switch (number) {
            case 1: info.role = Role::FileHeader; break;
            case 2: info.role = Role::FileHeaderMore; break;
            case 10: info.role = Role::BatchHeader; break;
            case 11: info.role = Role::BatchHeaderMore; break;
            case 20: info.role = Role::ClaimHeader; break;
            case 90: info.role = Role::ClaimTrailer; break;
            case 91: info.role = Role::ClaimTrailerMore; break;
            case 95: info.role = Role::BatchTrailer; break;
            case 99: info.role = Role::FileTrailer; break;
            default: info.role = number > 20 && number < 90 ? Role::ClaimRecord : Role::Other;
            }
            // Record types 2n to 8n.
            if (number >= 20 && number < 90) info.group = number / 10 - 2;
        }
        const FieldSpec& id = spec.field(type, 3);
        if (id.length > 0 && id.start >= 0) info.id_start = id.start, info.id_length = id.length;
    }
}

std::string FileStructure::record_name(RecordType type) const { return record_type_name(spec_.dialect(), type); }

// Throws on every call. The checks below depend on that: the code after a failed test assumes the
// test passed.
void FileStructure::damaged(RecordType type, std::size_t line, const std::string& what) const {
    throw FatalError(exit_code::kDamagedInput, "\n\n TRANS.DAT Damaged: Record " + record_name(type) + " on Line " +
                                                   std::to_string(line) + " " + what +
                                                   "\n\n Program Terminated\n");
}

// Accepts a blank line only once the file trailer has been read, and remembers it, because a
// record following such a line is refused by check_order. Anywhere else it returns false and
// leaves the decision to the caller.
bool FileStructure::pass_over_blank_line() {
    if (place_ != Place::AfterFile) return false;
    blank_after_trailer_ = true;
    return true;
}

// Takes the records one at a time in file order, since every verdict depends on the state left by
// the earlier ones. Position is checked first, then the claim's identity, then counts are taken,
// and a trailer is finally compared with what was counted. Types outside the table are ignored and
// leave the state alone.
void FileStructure::check(RecordType type, std::string_view text, bool has_nul, bool line_ended, std::size_t line) {
    if (type < 0 || static_cast<std::size_t>(type) >= types_.size()) return;
    const TypeInfo& info = types_[static_cast<std::size_t>(type)];
    const bool trailer = info.role == Role::ClaimTrailer || info.role == Role::BatchTrailer ||
                         info.role == Role::FileTrailer;
    // A trailer that stops short of its record without a line end is the
    // end of a file cut short.
    if (trailer && !line_ended &&
        text.size() < (professional_ ? kProfessionalRecordLength : kInstitutionalRecordLength)) {
        // This comes before the order check, so a truncated claim, batch or file trailer is
        // reported as a missing file trailer, exit code 22, and not as a misplaced or mismatching
        // record.
        throw FatalError(exit_code::kMissingFileTrailer, missing_file_trailer_message(spec_.dialect()));
    }
    // Must run before the next two steps: for a claim header it clears the control number and the
    // group counts, which those steps then fill from that same header. In the other order the
    // header would be missing from its own claim's count.
    check_order(type, info.role, line);
    check_identity(type, text, has_nul, line);
    if (info.group >= 0) ++group_counts_[static_cast<std::size_t>(info.group)];
    switch (info.role) {
    case Role::ClaimTrailer: claim_trailer(type, text, line); break;
    case Role::BatchTrailer: totals_trailer(type, text, line, batch_, false); break;
    case Role::FileTrailer: totals_trailer(type, text, line, file_, true); break;
    default: break;
    }
    // Each FA0 record is one service line. It is counted twice because batch_ starts afresh at
    // every batch header while file_ runs on to the file trailer.
    if (professional_ && type == rt::FA0) {
        ++batch_.lines;
        ++file_.lines;
    }
    // Set last, so that check_order still sees the record before this one when it looks at
    // previous_.
    previous_ = type;
}

// A state machine over place_. A batched file moves from Start through InFile, InBatchHeader,
// InClaim, AfterClaim and AfterBatch to AfterFile. Each case tests the current place before
// changing it, and also resets or raises the totals that begin with that record.
void FileStructure::check_order(RecordType type, Role role, std::size_t line) {
    // Tested ahead of everything else because a file header would otherwise be accepted after the
    // trailer, blank line or not.
    if (blank_after_trailer_) damaged(type, line, "Is Out of Place (After the File Trailer)");
    if (place_ == Place::Start && role != Role::FileHeader) damaged(type, line, "Is Out of Place (Before the File Header)");
    // A file header directly after a file trailer is let through, so one input may hold several
    // files in a row.
    if (place_ == Place::AfterFile && role != Role::FileHeader) damaged(type, line, "Is Out of Place (After the File Trailer)");
    const bool in_claim = place_ == Place::InClaim;
    const char* trailer_missing = professional_ ? "Is Out of Place (Claim Trailer XA0 Missing Before It)"
                                                : "Is Out of Place (Claim Trailer 90 Missing Before It)";
    switch (role) {
    case Role::FileHeader:
        if (in_claim) damaged(type, line, trailer_missing);
        if (place_ == Place::InFile || place_ == Place::InBatchHeader)
            damaged(type, line, "Is Out of Place (Inside a File Header or Batch Header)");
        place_ = Place::InFile;
        // The totals start over with each file; otherwise a second file in the same input would be
        // compared with the sums of both.
        file_ = Totals{};
        batchless_ = false;
        break;
    case Role::FileHeaderMore:
        // The place alone does not settle this, because records of role Other leave it at InFile;
        // the preceding record's role is tested too. The comparison uses the declaration order of
        // the Role values, so reordering them changes what is accepted.
        if (place_ != Place::InFile || types_[static_cast<std::size_t>(previous_)].role > Role::FileHeaderMore)
            damaged(type, line, "Is Out of Place (Not After the File Header)");
        break;
    case Role::BatchHeader:
        if (in_claim) damaged(type, line, trailer_missing);
        if (place_ == Place::InBatchHeader) damaged(type, line, "Is Out of Place (Batch Without Claims)");
        // A file either has its claims in batches or has no batch header at
        // all; claims before the first batch header lost theirs.
        if (batchless_) damaged(type, line, "Is Out of Place (Claims Before It Without a Batch Header)");
        place_ = Place::InBatchHeader;
        batch_ = Totals{};
        // Batches are counted by their headers. The file trailer is compared with this number.
        ++file_.batches;
        break;
    case Role::BatchHeaderMore:
        if (place_ != Place::InBatchHeader) damaged(type, line, "Is Out of Place (Not After the Batch Header)");
        break;
    case Role::ClaimHeader:
        if (in_claim) damaged(type, line, trailer_missing);
        // A claim straight after the file header marks the whole file as having no batches. The
        // flag lets this claim and later ones pass the next test, and makes a later batch header
        // fail.
        if (place_ == Place::InFile && file_.batches == 0) batchless_ = true;
        if (place_ != Place::InBatchHeader && place_ != Place::AfterClaim && !batchless_)
            damaged(type, line, "Is Out of Place (No Batch Header Before It)");
        place_ = Place::InClaim;
        claim_id_.clear();
        group_counts_ = {};
        ++batch_.claims;
        ++file_.claims;
        break;
    case Role::ClaimRecord:
        if (!in_claim) damaged(type, line, "Is Out of Place (Outside a Claim)");
        break;
    case Role::ClaimTrailer:
        if (!in_claim) damaged(type, line, "Is Out of Place (Outside a Claim)");
        // From AfterClaim another claim header may follow at once, so a batch can hold many claims
        // under one header.
        place_ = Place::AfterClaim;
        break;
    case Role::ClaimTrailerMore:
        // AfterClaim lasts until the next header or trailer changes it, so the preceding record is
        // tested as well: further trailer records must follow the claim trailer or one another
        // without a gap.
        if (place_ != Place::AfterClaim || (previous_ >= 0 && types_[static_cast<std::size_t>(previous_)].role !=
                                                                  Role::ClaimTrailer &&
                                            types_[static_cast<std::size_t>(previous_)].role != Role::ClaimTrailerMore))
            damaged(type, line, "Is Out of Place (Not After a Claim Trailer)");
        break;
    case Role::BatchTrailer:
        if (in_claim) damaged(type, line, trailer_missing);
        // InBatchHeader is accepted too, so a batch without claims may be closed by its trailer,
        // although it may not be followed by another batch header.
        if (place_ != Place::AfterClaim && place_ != Place::InBatchHeader)
            damaged(type, line, "Is Out of Place (Outside a Batch)");
        place_ = Place::AfterBatch;
        break;
    case Role::FileTrailer:
        // Only an open claim is refused here; the file trailer may follow a claim directly, with
        // no batch trailer between.
        if (in_claim) damaged(type, line, trailer_missing);
        place_ = Place::AfterFile;
        break;
    // Such records leave the place unchanged, but the tests ahead of the switch still hold them
    // between file header and file trailer.
    case Role::Other:
        break;
    }
}

// Returns a view into the record line, cut at the line's end, at the first NUL and at trailing
// blanks. A field starting at 10 with length 5 gives two characters in a line of 12. Empty stands
// for undescribed, beyond the line, or blank alike.
std::string_view FileStructure::field_text(RecordType type, int field, std::string_view text) const {
    const FieldSpec& fs = spec_.field(type, field);
    // The start must be compared with the line length first, because substr throws when it begins
    // beyond the end.
    if (fs.length <= 0 || fs.start < 0 || static_cast<std::size_t>(fs.start) >= text.size()) return {};
    std::string_view v = text.substr(static_cast<std::size_t>(fs.start), static_cast<std::size_t>(fs.length));
    const auto nul = v.find('\0');
    if (nul != std::string_view::npos) v = v.substr(0, nul);
    return without_trailing_blanks(v);
}

// The first non-blank control number in a claim becomes the reference, whichever record holds it,
// and each later one must equal it once outer blanks are removed.
void FileStructure::check_identity(RecordType type, std::string_view text, bool has_nul, std::size_t line) {
    const TypeInfo& info = types_[static_cast<std::size_t>(type)];
    if (info.role != Role::ClaimHeader && info.role != Role::ClaimRecord && info.role != Role::ClaimTrailer &&
        info.role != Role::ClaimTrailerMore)
        return;
    // The patient control number, field 3 of every claim record.
    if (info.id_start < 0 || static_cast<std::size_t>(info.id_start) >= text.size()) return;
    std::string_view id = text.substr(static_cast<std::size_t>(info.id_start), static_cast<std::size_t>(info.id_length));
    // The flag spares the search in ordinary lines. When find meets no NUL it returns npos, and
    // substr then keeps the whole value.
    if (has_nul) id = id.substr(0, id.find('\0'));
    while (!id.empty() && id.back() == ' ') id.remove_suffix(1);
    while (!id.empty() && id.front() == ' ') id.remove_prefix(1);
    // A blank number is neither compared nor taken as the reference, so a record that leaves the
    // field empty stays with the current claim.
    if (id.empty()) return;
    if (claim_id_.empty()) {
        claim_id_ = id;
        return;
    }
    if (id != claim_id_) {
        damaged(type, line, "Belongs to Another Claim (Patient Control Number " + shown(id) + ", Claim " +
                                shown(claim_id_) + ")");
    }
}

bool is_valid_value(const EmcSpec& spec, RecordType type, int field, std::string_view value) {
    return is_valid_value(value, spec.field(type, field).type == 'D');
}

// Settles plain digits with a quick scan and hands the rest to zoned_value or is_calendar_date. An
// amount must not be empty, since its first character is read below; an empty date counts as
// valid.
bool is_valid_value(std::string_view value, bool date) {
    const char* p = value.data();
    const std::size_t n = value.size();
    // Most values are plain digits, right-aligned: eight at a time.
    std::size_t i = 0;
    while (i < n && p[i] == ' ') ++i;
    std::size_t d = i;
    // Each pass tests eight characters with one expression. '5' is 0x35: minus 0x30 gives 0x05,
    // plus 0x46 gives 0x7B, and neither sets the top bit. ':' is 0x3A and gives 0x80, which does.
    // On a hit the loop breaks without advancing, and the single-character loop below finds the
    // exact spot.
    for (; d + 8 <= n; d += 8) {
        std::uint64_t w;
        // memcpy reads the eight bytes from any alignment; the value may start anywhere in the
        // line.
        std::memcpy(&w, p + d, 8);
        // A byte below '0' borrows, one above '9' carries into its top bit.
        if (((w - 0x3030303030303030ULL) | (w + 0x4646464646464646ULL)) & 0x8080808080808080ULL) break;
    }
    while (d < n && is_digit(p[d])) ++d;
    // A date of zeros passes as no date given, so "00000000" is valid while "20231301" is not.
    // Since every character up to the end must be a digit or a leading blank, trailing blanks make
    // a date invalid.
    if (date) return d == n && (value.find_first_not_of('0') == std::string_view::npos || is_calendar_date(value));
    // Applies the limit of 18 digits that zoned_value has, so both routes agree. An all-blank
    // amount has i equal to n, falls through and is refused by zoned_value.
    if (d == n && i < n) return n - i <= 18;
    long long amount = 0;
    // A leading 'Z' is enough; the characters after it are not looked at.
    return value[0] == 'Z' || zoned_value(value, amount);  // "Z": an explicit zero
}

// The throwing form of is_valid_value: returns quietly for a good value and otherwise ends the run
// with exit code 26, naming the record type, field and line.
void require_valid_value(const EmcSpec& spec, RecordType type, int field, std::string_view value, std::size_t line) {
    if (is_valid_value(spec, type, field, value)) return;
    const bool date = spec.field(type, field).type == 'D';
    throw FatalError(exit_code::kInvalidValue, "\n\n TRANS.DAT Invalid Value: Field " +
                                                   record_type_name(spec.dialect(), type) + "-" + std::to_string(field) +
                                                   " on Line " + std::to_string(line) + " Is Not " +
                                                   (date ? "a Date" : "an Amount or Quantity") + " (" + shown(value) +
                                                   ")\n\n Program Terminated\n");
}

// Compares one trailer field with the number counted or summed while reading. A blank field and a
// zero are both taken as not filled in and pass whatever was read; text that is not a number, or a
// different number, ends the run.
void FileStructure::expect(RecordType type, int field, std::string_view text, long long read,
                           std::string_view what, std::size_t line) const {
    std::string_view v = field_text(type, field, text);
    if (v.empty()) return;
    const FieldSpec& fs = spec_.field(type, field);
    // For amounts the type code is the number of implied decimals. It shapes the message alone;
    // the comparison works on the raw integers.
    const int decimals = fs.type >= 0 && fs.type <= 9 ? fs.type : 0;
    long long value = 0;
    if (!zoned_value(v, value)) damaged(type, line, "Holds a " + std::string(what) + " That Is Not a Number (" + shown(v) + ")");
    if (value == 0) return;
    // A total too large for its field keeps its low digits.
    const long long modulus = power_of_ten(v.size());
    const bool fits = v.size() >= 18 || (read < modulus && read > -modulus);
    if (fits ? value != read : (value % modulus) != (read % modulus)) {
        damaged(type, line, "Does Not Match What Was Read: " + std::string(what) + " " + amount_text(value, decimals) +
                                ", Read " + amount_text(read, decimals));
    }
}

// Checks the record counts of the claim just ended, then adds its charges to the batch and file
// sums. The charges are not compared here but in totals_trailer, once the batch or file ends.
void FileStructure::claim_trailer(RecordType type, std::string_view text, std::size_t line) {
    static constexpr const char* kProfessionalGroups[] = {"Count of Cxx Records", "Count of Dxx Records",
                                                          "Count of Exx Records", "Count of Fxx Records",
                                                          "Count of Gxx Records", "Count of Hxx Records"};
    static constexpr const char* kInstitutionalGroups[] = {
        "Count of 2n Records", "Count of 3n Records", "Count of 4n Records", "Count of 5n Records",
        "Count of 6n Records", "Count of 7n Records", "Count of 8n Records"};
    // Professional claims use the first entry alone; the other three stay zero, so the summing
    // loop at the end serves both layouts.
    long long charges[4] = {0, 0, 0, 0};
    if (professional_) {
        // XA0-4 to XA0-9; the total charge is XA0-24, or XA0-12 when blank.
        for (int g = 0; g < 6; ++g)
            expect(type, 4 + g, text, group_counts_[static_cast<std::size_t>(g)], kProfessionalGroups[g], line);
        std::string_view total = field_text(type, 24, text);
        if (total.empty()) total = field_text(type, 12, text);
        if (!total.empty()) zoned_value(total, charges[0]);
    } else {
        // 90-5 to 90-11; the four totals 90-13 to 90-16.
        for (int g = 0; g < 7; ++g)
            expect(type, 5 + g, text, group_counts_[static_cast<std::size_t>(g)], kInstitutionalGroups[g], line);
        // The order of these fields fixes the meaning of each index in charges, and kTotals in
        // totals_trailer must list its names in the same order.
        for (int i = 0; i < 4; ++i) {
            const std::string_view total = field_text(type, 13 + i, text);
            if (!total.empty()) zoned_value(total, charges[i]);
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        batch_.charges[i] += charges[i];
        file_.charges[i] += charges[i];
    }
}

// The caller passes batch_ or file_ to compare with, and the flag selects the matching field
// numbers and wording. The first mismatch throws, so the order of the calls decides which one is
// reported.
void FileStructure::totals_trailer(RecordType type, std::string_view text, std::size_t line, const Totals& read,
                                   bool file) const {
    const std::string scope = file ? "File " : "Batch ";
    if (professional_) {
        // YA0-8, YA0-10, YA0-11; ZA0-5, ZA0-7, ZA0-8, ZA0-9.
        expect(type, file ? 5 : 8, text, read.lines, scope + "Service Line Count", line);
        expect(type, file ? 7 : 10, text, read.claims, scope + "Claim Count", line);
        if (file) expect(type, 8, text, read.batches, "Batch Count", line);
        expect(type, file ? 9 : 11, text, read.charges[0], scope + "Total Charges", line);
        return;
    }
    // 95-6, 95-8 to 95-11; 99-5 to 99-9.
    if (file) expect(type, 5, text, read.batches, "Batch Count", line);
    else expect(type, 6, text, read.claims, "Batch Claim Count", line);
    static constexpr const char* kTotals[] = {"Total Accommodation Charges", "Non-Covered Accommodation Charges",
                                              "Total Ancillary Charges", "Non-Covered Ancillary Charges"};
    // The same four sums sit two fields earlier in the file trailer: index 2 is compared with
    // field 10 of record 95 and with field 8 of record 99.
    for (std::size_t i = 0; i < 4; ++i)
        expect(type, (file ? 6 : 8) + static_cast<int>(i), text, read.charges[i], scope + kTotals[i], line);
}

}  // namespace emc
