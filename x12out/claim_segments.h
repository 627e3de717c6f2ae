// SPDX-License-Identifier: Apache-2.0
// Segment pieces both converters share: the widths that differ between
// 004010 and 005010, the cut-and-trim element form, primary provider
// identifiers, payer responsibility, the CAS adjustment segments and the N3/N4
// address segments with the postal code rule.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "emc/code_lists.h"

namespace x12out {

struct ClaimRun;

bool starts_with(std::string_view text, std::string_view prefix);

// The first character of a text, '\0' when it is empty.
char first_char(const std::string& text);

// A diagnosis code without its decimal points ("250.00" -> "25000"): the X12
// code lists imply the point, and a payer rejects a code that carries one.
std::string without_decimal_point(std::string code);

// Width a / b: a in 004010, b in 005010.
int version_width(const ClaimRun& run, int w4010, int w5010);

// Appends a field in the cut-and-trim form: cut to n, trimmed, precision n.
void add_cut_and_trim(ClaimRun& run, const std::string& value, int n);

// A postal code that begins with "00000" is dropped; one whose characters
// from the sixth on are exactly "0000" is cut to five.
std::string postal_code_rule(std::string_view code);
// The postal code of a 005010 billing provider, pay-to address or service
// facility, whose N403 the guide wants with all nine digits: only a code
// beginning with "00000" is dropped, "nnnnn0000" stays whole. In 004010 the
// postal code rule.
std::string facility_postal_code_rule(const ClaimRun& run, std::string_view code);
// Whether a number is made of zeros only: it equals the first characters of
// "0000000000" over its own length (never when longer than ten characters).
bool zeros_only(std::string_view number);

// An address as a provider loop wrote it (N3 and N4 values).
struct ProviderAddress {
    std::string line1;        // up to 55
    std::string line2;        // up to 55
    std::string city;         // up to 30
    std::string state;        // up to 2
    std::string postal_code;  // up to 15, after the postal code rule
    std::string country;      // up to 3

    void clear() { *this = ProviderAddress{}; }
};

// CN101 from a contract type: a one-character code gets a leading zero ("2"
// gives "02"), the code list holds two-digit codes only; cut to two.
std::string contract_type_code(const std::string& type);

// CLM09 and OI06 (release of information). The 005010 code list holds only
// "I" and "Y": there the 004010 codes "A" and "O" (release on file) become
// "Y", and "M" and "N" (limited or no release) become "I". Other codes, and
// every code in 004010, stay as they are.
std::string release_of_information(const ClaimRun& run, std::string code);

// SBR01 from a payer sequence: its second character "1"/"A" is
// "P", "2"/"B" "S", "3"/"C" "T"; any other sequence stands as it is.
std::string payer_responsibility(const std::string& sequence);

// The CAS segments of an adjustment table, by group code in the order CO,
// CR, OA, PI, PR: reason, amount and quantity (empty for "0") triplets, six
// to a CAS, a group with more going on in a further CAS with the same code.
// A group code alone is not written.
void write_adjustment_cas(ClaimRun& run, const emc::AdjustmentTable& adjustments);

// NM108/NM109 of a provider: the NPI with "XX"; in 004010 failing that the
// tax identifier with "34" (social security number) when the tax identifier
// kind begins with "S", else "24" (employer identification number). In
// 005010 without an NPI both stay empty.
void choose_primary_identifier(const ClaimRun& run, const std::string& npi, const std::string& tax_kind,
                               const std::string& tax_identifier, std::string& qualifier, std::string& identifier);

// N3: two address lines "%.55s"; dropped when the segment is not longer
// than min_length (4: both lines empty). With `written`, the lines as
// written are kept there (line1, line2).
void write_N3(ClaimRun& run, const std::string& line1, const std::string& line2,
              ProviderAddress* written = nullptr, std::size_t min_length = 4);

// N4: city "%.30s", state "%.2s", postal code after the postal-code rule
// "%.11s", country "%.3s"; dropped when the segment is not longer than
// min_length (4: all empty). With `written`, the values as written are
// kept there (city, state, postal code, country).
void write_N4(ClaimRun& run, const std::string& city, const std::string& state, const std::string& postal,
              const std::string& country, ProviderAddress* written = nullptr, std::size_t min_length = 4);

// write_N4 for a billing provider, pay-to address or service facility: the
// postal code after facility_postal_code_rule.
void write_facility_N4(ClaimRun& run, const std::string& city, const std::string& state, const std::string& postal,
                       const std::string& country, ProviderAddress* written = nullptr);

}  // namespace x12out
