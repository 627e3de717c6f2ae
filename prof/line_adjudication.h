// SPDX-License-Identifier: Apache-2.0
// Loop 2430 (line adjudication: SVD, CAS, DTP "573", AMT "EAF") and loop 2440
// (form identification: LQ and FRM), the last loops of every service line.
//
// Sources: the line's FC1 records (one per payer that adjudicated the line),
// its FC2 records (that payer's adjustments, linked by the FC1 key), its first
// GU0 record (form identifier and answers) and its first GX0 record (the
// answers of the oxygen form 484.03).
#pragma once

#include <array>
#include <string>

namespace prof {

struct ProfRun;

// One adjudicating payer of a line, from one FC1 record; each text holds at
// most the characters given.
struct AdjudicationEntry {
    std::string key;                    // FC1-5 (5), links the FC2 adjustments
    std::string payer_identifier;       // FC1-6 (30)
    std::string procedure_code;         // FC1-7 (48)
    std::string procedure_qualifier;    // FC1-8 (2)
    std::array<std::string, 4> modifiers;  // FC1-9 to FC1-12 (2 each)
    std::string paid_amount;            // FC1-13, two implied decimals (14)
    std::string paid_units;             // FC1-14, three implied decimals (14)
    std::string line_number_reference;  // FC1-15 (6)
    std::string adjudication_date;      // FC1-16 (8)
    std::string procedure_description;  // FC1-17 (80)
    std::string remaining_amount;       // FC1-18, two implied decimals (14)
};

inline constexpr int kAdjudicationListSize = 26;
using AdjudicationList = std::array<AdjudicationEntry, kAdjudicationListSize>;

// Number of known forms of loop 2440 ("0102A" ... "1003", "48403").
inline constexpr int kFormCount = 21;

// State these writers keep between calls within a run.
struct LineAdjudicationState {
    // Index of the line's form in the form table (-1: the line has no known
    // form); set by LQ_2440 on every line and read by FRM_2440.
    int current_form = -1;
    std::string form_identifier;             // as read, up to six characters
    std::string normalized_form_identifier;  // its letters and digits
};

// The FC1 records of the current line in file order (every FC1 record of the
// claim is visited; the walk moves the FC1 cursor), at most 26.
AdjudicationList build_adjudication_list(ProfRun& run);

// The letters and digits among the first six characters of a form identifier
// ("01.02A" gives "0102A", "484.03" gives "48403").
std::string normalize_form_identifier(const std::string& identifier);
// Position of a normalized identifier in the form table (its first five
// characters compared with each entry's), -1 when it is not a known form.
int find_form(const std::string& normalized);

// One 2430 loop per adjudicating payer of the line, up to the first FC1
// record with an empty payer identifier.
void SVD_2430(ProfRun& run);
// The line's form (GU0-73, or form 484.03 from GX0); sets the form state and
// writes LQ when the form is known.
void LQ_2440(ProfRun& run);
// The answers of the form LQ_2440 chose for the same line, one FRM each.
void FRM_2440(ProfRun& run);

}  // namespace prof
