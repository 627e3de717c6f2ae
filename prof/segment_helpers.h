// SPDX-License-Identifier: Apache-2.0
// Pieces the professional and dental loop writers share: the widths that
// differ between 004010 and 005010, the cut-and-trim element form, the
// person-or-organisation name of an NM1, and the N3/N4 address segments.
#pragma once

#include <string>
#include <string_view>

#include "emc/code_lists.h"
#include "x12out/claim_segments.h"

namespace prof {

struct ProfRun;

// The segment pieces both converters share.
using x12out::add_cut_and_trim;
using x12out::choose_primary_identifier;
using x12out::contract_type_code;
using x12out::facility_postal_code_rule;
using x12out::first_char;
using x12out::payer_responsibility;
using x12out::release_of_information;
using x12out::ProviderAddress;
using x12out::starts_with;
using x12out::version_width;
using x12out::without_decimal_point;
using x12out::write_adjustment_cas;
using x12out::write_N3;
using x12out::write_facility_N4;
using x12out::write_N4;

// Every "~" and every vertical bar in a name or group text becomes a blank.
std::string without_delimiter_marks(std::string text);

// NM102 to NM107. A person: "1", last name and first name (cut-and-trim
// 35 / 60 and 25 / 35), middle name "%.25s", an empty prefix and the suffix
// "%.10s". An organisation: "2", the name in `last` (cut-and-trim 35 / 60)
// and four empty elements.
void add_entity_name(ProfRun& run, bool person, const std::string& last, const std::string& first,
                     const std::string& middle, const std::string& suffix);

// "NM1", "IL" and NM102 to NM107 of the subscriber of the current DA0. A
// person when a first or middle name or a suffix is there, and in 005010
// whenever the subscriber is not the insured ("20"). Returns whether a person.
bool add_subscriber_name(ProfRun& run);

// The payer NM1 of the current DA0: "NM1*PR*2", the payer name without
// delimiter marks (cut-and-trim 35 / 60) and the payer identifier "PI"
// "%.80s" (DA0-33, failing that DA0-7).
void write_payer_NM1(ProfRun& run);

}  // namespace prof
