// Loop 2430 (line adjudication: SVD, CAS, DTP "573", AMT "EAF") and loop 2440
// (form identification: LQ and FRM), the last loops of every service line.
#pragma once

#include <string>

namespace prof {

struct ProfRun;

// State these writers keep between calls within a run.
struct LineAdjudicationState {
    // Index of the line's form in the form table (-1: the line has no known
    // form); set by LQ_2440 on every line and read by FRM_2440.
    int current_form = -1;
    std::string form_identifier;             // as read, up to six characters
    std::string normalized_form_identifier;  // its letters and digits
};

// One 2430 loop per adjudicating payer of the line (FC1 records, adjustments
// from FC2).
void SVD_2430(ProfRun& run);
// The line's form (GU0-73, or form 484.03 from GX0); sets the form state.
void LQ_2440(ProfRun& run);
// The answers of the form LQ_2440 chose for the same line.
void FRM_2440(ProfRun& run);

}  // namespace prof
