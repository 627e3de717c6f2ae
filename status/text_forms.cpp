// SPDX-License-Identifier: Apache-2.0
#include "status/text_forms.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <iconv.h>
#include <langinfo.h>
#include <limits>
#include <locale.h>
#include <monetary.h>

namespace status {

namespace {

// Turns raw field text into the forms the report prints. An amount is parsed to ten-thousandths,
// rounded to cents by FormatMoney and handed to a MoneyFormat, which tries its monetary locale and
// drops to a fixed dollar form when there is none or a step fails. Dates, phones, names, columns
// and wrapped lines are worked out from their arguments alone. The one object kept between calls
// is the host MoneyFormat inside the two-argument FormatMoney. Trimming here removes blanks only,
// not tabs or line ends.
std::string_view trim_view(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string trimmed(std::string_view text) { return std::string(trim_view(text)); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The fixed form for a host without monetary conventions: US dollars,
// thousands grouped by ",", minus sign in front of the dollar sign.
std::string fixed_us_dollars(std::int64_t cents) {
    const bool negative = cents < 0;
    // Magnitude as unsigned so that the most negative value has one too.
    std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(cents) : std::uint64_t(cents);
    const std::uint64_t whole = magnitude / 100;
    const unsigned fraction = unsigned(magnitude % 100);

    const std::string digits = std::to_string(whole);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one before the 2 and one before the 5. The i > 0 test keeps 123 from starting with a
        // comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    std::string out = negative ? "-$" : "$";
    out += grouped;
    out += '.';
    // Both digits are written separately so that small fractions keep their zero: -5 cents gives
    // "-$0.05".
    out += char('0' + fraction / 10);
    out += char('0' + fraction % 10);
    return out;
}

bool valid_calendar_date(std::string_view ccyymmdd) {
    // The digit check has to come first, because number() subtracts '0' without looking at the
    // character.
    if (ccyymmdd.size() != 8 || !std::all_of(ccyymmdd.begin(), ccyymmdd.end(), is_digit)) return false;
    auto number = [&](std::size_t pos, std::size_t len) {
        int value = 0;
        for (std::size_t i = pos; i < pos + len; ++i) value = value * 10 + (ccyymmdd[i] - '0');
        return value;
    };
    const int year = number(0, 4);
    const int month = number(4, 2);
    const int day = number(6, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap years only when divisible by 400, so 20000229 is accepted and
    // 19000229 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days = (month == 2 && leap) ? 29 : kDays[month - 1];
    return day <= days;
}

// MM/DD/CCYY from the characters as they stand.
std::string slashed_date(std::string_view ccyymmdd) {
    std::string out;
    out.reserve(10);
    out.append(ccyymmdd.substr(4, 2));
    out += '/';
    out.append(ccyymmdd.substr(6, 2));
    out += '/';
    out.append(ccyymmdd.substr(0, 4));
    return out;
}

}  // namespace

// ---------------------------------------------------------------- money --

struct MoneyFormat::LocaleHandle {
    // Takes ownership of the locale and frees it once; a copy would free it a second time, hence
    // the deleted copy operations.
    explicit LocaleHandle(locale_t l) : locale(l) {}
    ~LocaleHandle() { freelocale(locale); }
    LocaleHandle(const LocaleHandle&) = delete;
    LocaleHandle& operator=(const LocaleHandle&) = delete;
    locale_t locale;
};

namespace {

// The report is single-byte Windows-1252 text. strfmon writes in the codeset
// of the monetary locale (UTF-8 on most hosts), where a currency symbol such
// as the euro sign or a blank used as thousands separator takes several
// bytes. This converts such text; characters without a Windows-1252 form are
// transliterated. Empty when the conversion is not possible.
std::optional<std::string> to_windows_1252(const std::string& text, locale_t locale) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return text;
    }
    const char* codeset = nl_langinfo_l(_NL_MONETARY_CODESET, locale);
    if (codeset == nullptr || *codeset == '\0') return std::nullopt;
    const std::string from(codeset);
    if (from == "CP1252" || from == "WINDOWS-1252") return text;
    const iconv_t converter = iconv_open("WINDOWS-1252//TRANSLIT", codeset);
    if (converter == iconv_t(-1)) return std::nullopt;
    std::string in = text;
    // A result that outgrows this buffer makes iconv fail, and the caller then gets the empty
    // optional.
    std::string out(in.size() * 4 + 8, '\0');
    char* in_pointer = in.data();
    std::size_t in_left = in.size();
    char* out_pointer = out.data();
    std::size_t out_left = out.size();
    const std::size_t converted = iconv(converter, &in_pointer, &in_left, &out_pointer, &out_left);
    // All input must be consumed, and the second call, with null input, flushes whatever the
    // converter still holds. A positive count from the first call only reports inexact conversions
    // and is accepted.
    const bool ok = converted != std::size_t(-1) && in_left == 0 &&
                    iconv(converter, nullptr, nullptr, &out_pointer, &out_left) != std::size_t(-1);
    iconv_close(converter);
    if (!ok) return std::nullopt;
    // out_left is the unused tail of the buffer, so this cuts the text to the bytes written.
    out.resize(out.size() - out_left);
    return out;
}

// A monetary locale, or null when the name is unknown to this machine or the
// locale defines no monetary conventions (C, POSIX, C.UTF-8).
locale_t open_monetary_locale(const std::string& name) {
    locale_t loc = newlocale(LC_MONETARY_MASK, name.c_str(), locale_t(0));
    if (loc == locale_t(0)) return loc;
    // localeconv reads the locale of the calling thread, so the new one is installed briefly. The
    // previous one must be back before freelocale, since a locale still in use may not be freed.
    const locale_t previous = uselocale(loc);
    const lconv* conventions = localeconv();
    const bool has_conventions = conventions != nullptr && conventions->mon_decimal_point != nullptr &&
                                 conventions->mon_decimal_point[0] != '\0';
    uselocale(previous);
    if (!has_conventions) {
        freelocale(loc);
        return locale_t(0);
    }
    return loc;
}

}  // namespace

MoneyFormat::MoneyFormat() : MoneyFormat(std::string()) {}

MoneyFormat::MoneyFormat(const std::string& locale_name) {
    if (locale_t loc = open_monetary_locale(locale_name); loc != locale_t(0)) {
        locale_ = std::make_unique<LocaleHandle>(loc);
    }
}

// Defaulted here and not in the header because unique_ptr needs the complete LocaleHandle to
// delete it.
MoneyFormat::~MoneyFormat() = default;
MoneyFormat::MoneyFormat(MoneyFormat&&) noexcept = default;
MoneyFormat& MoneyFormat::operator=(MoneyFormat&&) noexcept = default;

std::string MoneyFormat::format_cents(std::int64_t cents) const {
    // Also covers a moved-from object, whose locale_ is null.
    if (!locale_) return fixed_us_dollars(cents);
    // Long double holds every cent count of the accepted range exactly enough
    // for strfmon's two-decimal rounding to give the exact cents.
    const long double amount = static_cast<long double>(cents) / 100.0L;
    std::string buffer(64, '\0');
    // Only a buffer that is too small earns another attempt, at 64, 256, 1024 and then 4096 bytes.
    // Any other error, or text that cannot be converted, leaves the loop for the fixed form.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t n = strfmon_l(buffer.data(), buffer.size(), locale_->locale, "%.2Ln", amount);
        if (n >= 0) {
            buffer.resize(std::size_t(n));
            if (auto single_byte = to_windows_1252(buffer, locale_->locale)) return *single_byte;
            break;
        }
        if (errno != E2BIG) break;
        buffer.assign(buffer.size() * 4, '\0');
    }
    return fixed_us_dollars(cents);
}

std::optional<std::int64_t> ParseAmountTenThousandths(std::string_view raw) {
    std::string_view text = trim_view(raw);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto dot = text.find('.');
    // Without a dot the whole text is the integer part. "12." and ".5" both pass, "." alone does
    // not, and a second dot lands in the fraction, where the digit check rejects it.
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (!std::all_of(whole.begin(), whole.end(), is_digit) ||
        !std::all_of(fraction.begin(), fraction.end(), is_digit)) {
        return std::nullopt;
    }

    constexpr std::uint64_t kLimit = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    std::uint64_t value = 0;
    auto push_digit = [&](char c) {
        const unsigned digit = unsigned(c - '0');
        // Tested before multiplying, so value * 10 + digit can never exceed kLimit.
        if (value > (kLimit - digit) / 10) return false;
        value = value * 10 + digit;
        return true;
    };
    for (char c : whole) {
        if (!push_digit(c)) return std::nullopt;
    }
    // Exactly four decimals are pushed, with zeros for missing ones: "1.5" becomes 15000.
    for (std::size_t i = 0; i < 4; ++i) {
        if (!push_digit(i < fraction.size() ? fraction[i] : '0')) return std::nullopt;
    }
    // To the nearest ten-thousandth, a half rounded away from zero.
    if (fraction.size() > 4 && fraction[4] >= '5') {
        // At the limit the increment would no longer fit in the signed result.
        if (value == kLimit) return std::nullopt;
        ++value;
    }
    const auto signed_value = std::int64_t(value);
    return negative ? -signed_value : signed_value;
}

std::string FormatMoney(std::string_view label, std::string_view raw, const MoneyFormat& format) {
    if (raw.empty()) return {};
    const auto amount = ParseAmountTenThousandths(raw);
    if (!amount) return {};
    // Two decimals shown; a half cent rounds away from zero.
    std::int64_t cents = *amount / 100;
    // Division and remainder truncate toward zero, so rest carries the sign of the amount.
    // "-1.005" is -10050, giving -100 cents and rest -50, which rounds to -101.
    const std::int64_t rest = *amount % 100;
    if (rest >= 50) ++cents;
    if (rest <= -50) --cents;

    std::string text = format.format_cents(cents);
    std::string out(label);
    // The field width is the raw length, blanks and leading zeros included: "0000012.50" is ten
    // characters, so "$12.50" gets four blanks in front.
    if (text.size() < raw.size()) out.append(raw.size() - text.size(), ' ');
    out += text;
    return out;
}

std::string FormatMoney(std::string_view label, std::string_view raw) {
    // Built on the first call and then kept, so later changes to the environment have no effect.
    static const MoneyFormat host_format;
    return FormatMoney(label, raw, host_format);
}

// ------------------------------------------------------- dates, phones --

std::string FormatDate(std::string_view raw) {
    if (raw.size() != 8 && raw.size() != 17) return {};
    const std::string_view first = raw.substr(0, 8);
    if (!valid_calendar_date(first)) return {};
    std::string out = slashed_date(first);
    // Both halves must be all digits to be printed, so a range shows its second date only when the
    // dash stands at offset 8.
    if (raw.size() == 17 && raw.find('-') != std::string_view::npos) {
        const std::string_view second = raw.substr(9, 8);
        if (valid_calendar_date(second)) {
            out += '-';
            out += slashed_date(second);
        }
    }
    return out;
}

std::string FormatPhone(std::string_view raw) {
    const std::string_view number = trim_view(raw);
    std::string out;
    // Only the length decides; the characters are not checked to be digits.
    if (number.size() == 10) {
        out.append(number.substr(0, 3)).append("-").append(number.substr(3, 3)).append("-").append(number.substr(6, 4));
    } else if (number.size() == 7) {
        out.append(number.substr(0, 3)).append("-").append(number.substr(3, 4));
    } else {
        out.assign(number);
    }
    return out;
}

std::string FormatPersonName(std::string_view last, std::string_view first, std::string_view middle) {
    const std::string_view first_name = trim_view(first);
    // Without a first name the middle name is dropped as well.
    if (first_name.empty()) return trimmed(last);
    std::string name(trim_view(last));
    name += ", ";
    name += first_name;
    name += ' ';
    name += trim_view(middle);
    // Removes the blank left behind by an empty middle name.
    return trimmed(name);
}

// ------------------------------------------------------------- columns --

std::string PadRight(std::string_view text, int width) {
    const std::size_t n = width > 0 ? std::size_t(width) : 0;
    // Leading blanks stay and count toward the width, unlike in PadLeft.
    const auto last = text.find_last_not_of(' ');
    std::string out(last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1));
    out.resize(n, ' ');
    return out;
}

std::string PadLeft(std::string_view text, int width) {
    const std::string_view body = trim_view(text);
    const std::size_t n = width > 0 ? std::size_t(width) : 0;
    std::string out;
    if (body.size() < n) out.assign(n - body.size(), ' ');
    out += body;
    return out;
}

std::vector<std::string> WrapText(std::string_view text, int width) {
    const std::size_t w = std::size_t(std::max(width, kMinimumWrapWidth));
    std::vector<std::string> lines;
    std::string_view rest = trim_view(text);
    while (rest.size() > w) {
        // 1-based positions w down to w-10, but never 1: a break there would
        // give an empty line and leave the rest as it was.
        std::size_t b = 0;
        // Scanning downward and overwriting b leaves the lowest break. Writing p + 10 >= w avoids
        // an unsigned subtraction. With width 11, "CLAIM STATUS PENDING" breaks at 6 and then, in
        // " STATUS PENDING", at 8, giving three lines.
        for (std::size_t p = w; p + 10 >= w && p >= 2; --p) {
            const char c = rest[p - 1];
            if (c == ' ' || c == '-') b = p;
        }
        // b is at least 2 from here on, so each pass removes at least one character and the loop
        // ends.
        if (b == 0) b = w;
        lines.push_back(trimmed(rest.substr(0, b - 1)));
        rest.remove_prefix(b - 1);
        if (lines.size() == std::size_t(kMaximumWrapLines)) return lines;
    }
    // At most nine lines exist at this point, so the last piece keeps the total within
    // kMaximumWrapLines.
    lines.push_back(trimmed(rest));
    return lines;
}

}  // namespace status
