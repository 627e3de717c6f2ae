// Pieces the professional and dental loop writers share: the widths that
// differ between 004010 and 005010, the cut-and-trim element form, the
// person-or-organisation name of an NM1, and the N3/N4 address segments.
#pragma once

#include <string>
#include <string_view>

#include "emc/code_lists.h"

namespace prof {

struct ProfRun;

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

bool starts_with(std::string_view text, std::string_view prefix);

// The first character of a text, '\0' when it is empty.
char first_char(const std::string& text);

// Width a / b: a in 004010, b in 005010.
int version_width(const ProfRun& run, int w4010, int w5010);

// Appends a field in the cut-and-trim form: cut to n, trimmed, precision n.
void add_cut_and_trim(ProfRun& run, const std::string& value, int n);

// Every "~" and every vertical bar in a name or group text becomes a blank.
std::string without_delimiter_marks(std::string text);

// NM102 to NM107. A person: "1", last name and first name (cut-and-trim
// 35 / 60 and 25 / 35), middle name "%.25s", an empty prefix and the suffix
// "%.10s". An organisation: "2", the name in `last` (cut-and-trim 35 / 60)
// and four empty elements.
void add_entity_name(ProfRun& run, bool person, const std::string& last, const std::string& first,
                     const std::string& middle, const std::string& suffix);

// SBR01 from a payer sequence (DA0-2): its second character "1"/"A" is
// "P", "2"/"B" "S", "3"/"C" "T"; any other sequence stands as it is.
std::string payer_responsibility(const std::string& sequence);

// "NM1", "IL" and NM102 to NM107 of the subscriber of the current DA0. A
// person when a first or middle name or a suffix is there, and in 005010
// whenever the subscriber is not the insured ("20"). Returns whether a person.
bool add_subscriber_name(ProfRun& run);

// The payer NM1 of the current DA0: "NM1*PR*2", the payer name without
// delimiter marks (cut-and-trim 35 / 60) and the payer identifier "PI"
// "%.80s" (DA0-33, failing that DA0-7).
void write_payer_NM1(ProfRun& run);

// The CAS segments of an adjustment table, by group code in the order CO,
// CR, OA, PI, PR: reason, amount and quantity (empty for "0") triplets, six
// to a CAS, a group with more going on in a further CAS with the same code.
// A group code alone is not written.
void write_adjustment_cas(ProfRun& run, const emc::AdjustmentTable& adjustments);

// NM108/NM109 of a provider: the NPI with "XX"; in 004010 failing that the
// tax identifier with "34" (social security number) when the tax identifier
// kind begins with "S", else "24" (employer identification number). In
// 005010 without an NPI both stay empty.
void choose_primary_identifier(const ProfRun& run, const std::string& npi, const std::string& tax_kind,
                               const std::string& tax_identifier, std::string& qualifier, std::string& identifier);

// N3: two address lines "%.55s"; dropped when both are empty. With
// `written`, the lines as written are kept there (line1, line2).
void write_N3(ProfRun& run, const std::string& line1, const std::string& line2,
              ProviderAddress* written = nullptr);

// N4: city "%.30s", state "%.2s", postal code after the postal-code rule
// "%.11s", country "%.3s"; dropped when all are empty. With `written`, the
// values as written are kept there (city, state, postal code, country).
void write_N4(ProfRun& run, const std::string& city, const std::string& state, const std::string& postal,
              const std::string& country, ProviderAddress* written = nullptr);

}  // namespace prof
