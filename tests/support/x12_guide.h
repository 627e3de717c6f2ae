// SPDX-License-Identifier: Apache-2.0
// A check of 837 interchanges against the implementation-guide rules that are
// easy to state and that a payer's front end rejects a whole file for. It is
// not a validator: it holds the rules the converters have been found to
// break, and grows when a new one is found.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

// Rules that hold only for complete input. A five-digit postal code where
// 005010 wants nine is the sender's to fix, and many test inputs give five
// digits: whole test conversions are checked without that rule, the cases
// written for it with it.
struct GuideRules {
    bool nine_digit_postal_codes = true;
};

// Checks the 837 transaction sets of an X12 text (others are skipped; the
// delimiters are read from each ISA, line ends after a segment terminator
// are accepted). The guide is GS08 without its addenda: 004010X096/X097/X098,
// 005010X222/X223/X224. Returns readable problems in the order found:
// - a segment without any data element ("N3~", "PAT~");
// - a qualifier without the value it qualifies (NM108 without NM109, REF01,
//   DTP02, DMG01, AMT01, QTY01, PER03/05/07, PRV02 alone) and NM109 or PRV03
//   without its qualifier;
// - a composite element ending in an empty component ("BE>01>>");
// - CLM09 and OI06 outside "I"/"Y" in 005010; CN101 other than a two-digit
//   contract type code; SV106 in a 005010 837 Professional; CR107/CR108 in
//   an 837 Professional;
// - REF01 outside the guide's list in loop 2300 and in the referring
//   provider loops of 005010;
// - N403 in a 005010 billing provider, pay-to address or service facility
//   loop without a country (N404) that is not nine digits (with
//   rules.nine_digit_postal_codes);
// - more PWK in a 2400 loop, more NTE in loop 2300 of an 837 Professional,
//   more REF in a 005010 referring provider loop, or more than one REF 9F
//   or G1 in a 005010 loop 2330B, than the guide allows.
std::vector<std::string> check_837_guide(std::string_view text, GuideRules rules = {});

// For EXPECT_TRUE(testsupport::X12GuideOk(text)): fails with the list of
// problems.
::testing::AssertionResult X12GuideOk(std::string_view text);

}  // namespace testsupport
