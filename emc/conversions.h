// SPDX-License-Identifier: Apache-2.0
// Conversions from fixed-width EMC field text to X12 element text: trimming,
// cutting, zero skipping, zoned implied-decimal amounts and date ranges.
// None of them fails.
#pragma once

#include <string>
#include <string_view>

namespace emc {

// Without trailing space characters (what get_EMC_field applies to a field).
std::string trim_trailing_blanks(std::string_view text);
// Without trailing characters at or below the space.
std::string trim_trailing(std::string_view text);
// Without leading characters at or below the space.
std::string trim_leading(std::string_view text);
// trim_trailing, then trim_leading.
std::string trim_both(std::string_view text);
// The same as a view into the text.
std::string_view trim_both_view(std::string_view text);
// At most n characters of the text.
std::string cut_to(std::string_view text, std::size_t n);
// cut_to(n), then trim_both: the form "cut-and-trim n".
std::string cut_and_trim(std::string_view text, std::size_t n);
// The text after its leading "0" characters ("0000" gives "").
std::string skip_zeros(std::string_view text);
// Like skip_zeros, but never shorter than one character ("000" gives "0").
std::string skip_zeros_keep_one(std::string_view text);
// A right-aligned zoned amount with d implied decimals as a plain decimal
// number: "0001250",2 -> "12.5"; "000125}",2 -> "-12.5"; "" -> "".
std::string implied_decimal(std::string_view text, int decimals);
// The text when it holds any character other than "0", blank and "-"; else "".
std::string nonzero_or_empty(std::string_view text);
// "from-to", "from" or "" (institutional statement/occurrence spans).
std::string date_range(std::string_view from, std::string_view to);
// The decimal number at the start of a text as a C integer conversion reads
// it: leading white space, an optional sign, then digits; 0 without digits.
int leading_int(std::string_view text);

}  // namespace emc
