// SPDX-License-Identifier: Apache-2.0
// Text forms of the readable claim status report: X12 amounts as currency,
// CCYYMMDD dates as MM/DD/CCYY, telephone numbers with dashes, person names,
// fixed-width columns and the word wrap of long descriptions.
//
// None of these fails: input they cannot use gives an empty or unchanged text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace status {

// Monetary conventions used by FormatMoney. They come from a monetary locale
// (POSIX strfmon); a host without one (the C/POSIX locale, or a locale name
// the machine does not have) gets the fixed US-dollar form "$1,234.56",
// negative "-$1,234.56". Amounts come out as Windows-1252 text, the code page
// of the report, whatever the locale's own codeset (the euro sign is 0x80);
// a locale form that has no such text falls back to the fixed form.
class MoneyFormat {
public:
    // The host's regional setting: LC_ALL, LC_MONETARY or LANG of the
    // environment, as the C library resolves the empty locale name.
    MoneyFormat();
    // A named locale, e.g. "en_US.UTF-8"; "C" or "POSIX" select the fixed form.
    explicit MoneyFormat(const std::string& locale_name);
    ~MoneyFormat();
    MoneyFormat(MoneyFormat&&) noexcept;
    MoneyFormat& operator=(MoneyFormat&&) noexcept;
    MoneyFormat(const MoneyFormat&) = delete;
    MoneyFormat& operator=(const MoneyFormat&) = delete;

    // True when the amounts follow a monetary locale, false for the fixed form.
    bool uses_locale() const { return locale_ != nullptr; }

    // The amount `cents` / 100 in the currency form, with exactly two decimals,
    // as Windows-1252 text.
    std::string format_cents(std::int64_t cents) const;

private:
    struct LocaleHandle;
    std::unique_ptr<LocaleHandle> locale_;
};

// Reads an X12 amount (decimal mark "."; optional leading sign; at least one
// digit; surrounding blanks allowed) as a fixed-point value with four decimal
// places, rounded half away from zero. Empty when the text is not such a
// number or the value lies outside +/-922,337,203,685,477.5807.
std::optional<std::int64_t> ParseAmountTenThousandths(std::string_view raw);

// label + the amount in the currency form, right-aligned in a field as wide as
// the raw text (a longer result is not cut). An empty raw text, or one that is
// not a number, gives the empty text (the label is dropped too).
std::string FormatMoney(std::string_view label, std::string_view raw, const MoneyFormat& format);
// The same with the host's regional setting (read from the environment once).
std::string FormatMoney(std::string_view label, std::string_view raw);

// CCYYMMDD (8 characters) gives MM/DD/CCYY; a 17-character range
// CCYYMMDD-CCYYMMDD gives MM/DD/CCYY-MM/DD/CCYY, or the first date alone when
// the second is not a valid date. The text is taken untrimmed; any other
// length, or a first date that is not a valid calendar date, gives "".
std::string FormatDate(std::string_view raw);

// Trimmed ten characters: NNN-NNN-NNNN; seven: NNN-NNNN; otherwise the
// trimmed text unchanged.
std::string FormatPhone(std::string_view raw);

// "LAST, FIRST MIDDLE" (no trailing blank when the middle name is empty), or
// the trimmed last name alone when the first name is empty.
std::string FormatPersonName(std::string_view last, std::string_view first, std::string_view middle);

// Trailing blanks removed, then cut or filled with blanks to exactly `width`.
std::string PadRight(std::string_view text, int width);

// Trimmed, then blanks put in front up to `width`; a longer text is returned
// unchanged.
std::string PadLeft(std::string_view text, int width);

// Narrowest wrap width; smaller widths are raised to it.
inline constexpr int kMinimumWrapWidth = 11;
// Most lines WrapText returns; the rest of a longer text is dropped.
inline constexpr int kMaximumWrapLines = 10;

// Splits a description into 1 to 10 trimmed lines. While the rest of the text
// is longer than `width`, a line ends before the lowest blank or "-" among the
// positions width-10 .. width of the rest (1-based; the break character opens
// the rest, where a blank is trimmed away and a "-" stays); with none there the
// line is the first width-1 characters. The first position of the rest is
// never a break, so every line takes text. An empty text gives one empty line.
std::vector<std::string> WrapText(std::string_view text, int width);

}  // namespace status
