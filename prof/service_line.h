// SPDX-License-Identifier: Apache-2.0
// Loop 2400: the service lines of a claim. For every FA0 record the body writes
// LX, the professional line segments (SV1, SV5, PWK, CR1, CR2, CR3, CR5, the
// CRC indicators) or the dental SV3 and TOO, the line dates, quantities,
// measurements, contract, references, amounts and notes, PS1, and then runs
// the line loops 2410, 2420A-2420H, 2430 and 2440.
//
// A line value that repeats the claim's (dates, EW, X4, 9F and G1 numbers,
// place of service, the ambulance and spinal manipulation records) is written
// only when it differs from the claim's, or when the line's force flag is "Y".
#pragma once

#include <string>
#include <string_view>

#include "emc/code_lists.h"

namespace prof {

struct ProfRun;

// State these writers keep for the current line; rebuilt for every line.
struct ServiceLineState {
    // The line's reference numbers: its JAN records (value, qualifier,
    // other-payer identifier).
    emc::ClaimCodeList line_code_list{};
    // The procedure code SV1 chose for SV101-2 (FA0-78, else FA0-9); SV5 of
    // the same line repeats it.
    std::string procedure_code;
    // PS1 was written for the line (the 2420B purchased-service loop reads it).
    bool ps1_written = false;

    // Empties the state for the next line, keeping the buffers.
    void clear() {
        emc::clear_code_list(line_code_list);
        procedure_code.clear();
        ps1_written = false;
    }
};

// Writes one service line: the driver calls it for every FA0 of the claim, with
// that FA0 current and the line number counting from 1.
void service_line_body(ProfRun& run, int line_number);

// The segment writers of the line, in the order the body calls them. Each
// reads the current FA0 and the records that belong to it.
void LX_2400(ProfRun& run, int line_number);

// SV101 / SV301: qualifier and procedure code, the modifiers of the current
// FA0 up to the first empty one and, in 005010, the description (FB0-68,
// "%.80s") after the fourth modifier position.
std::string procedure_composite(ProfRun& run, std::string_view qualifier, std::string_view procedure);

// SV107 / SV311: the diagnosis pointers of the current FA0 (FA0-88, up to
// four two-character pairs, trimmed, up to the first empty one) as a
// composite.
std::string diagnosis_pointers(ProfRun& run);
void SV1_2400(ProfRun& run);
void SV5_2400(ProfRun& run);
void PWK_2400(ProfRun& run);
void CR1_2400(ProfRun& run);
void CR2_2400(ProfRun& run);  // 004010
void CR3_2400(ProfRun& run);
void CR5_2400(ProfRun& run);  // 004010
void CRC_2400_AMB(ProfRun& run);
void CRC_2400_HOSPICE(ProfRun& run);
void CRC_2400_DMERC(ProfRun& run);
// One line DTP. format: "D8", "RD8", "RD6", "DT" or "TM"; a date that is
// empty, all zeros or too short for the format is not written, nor on dental
// claims a qualifier outside the dental list. Returns whether it wrote.
bool DTP_2400(ProfRun& run, std::string_view qualifier, std::string_view format, std::string_view date);
// All line DTP segments, in their fixed order.
void write_line_dates(ProfRun& run);
void QTY_2400_PT(ProfRun& run);  // 005010
void QTY_2400_FL(ProfRun& run);  // 005010
void MEA_2400(ProfRun& run);
void CN1_2400(ProfRun& run);
// Builds run.line.line_code_list from the line's JAN records.
void build_line_code_list(ProfRun& run);
// The line REF segments (from the line code list and FA0/GX0) and the line
// AMT segments.
void REF_2400(ProfRun& run);
void AMT_2400(ProfRun& run);
void K3_2400(ProfRun& run);
void NTE_2400(ProfRun& run);
// Returns whether it wrote PS1.
bool PS1_2400(ProfRun& run);

}  // namespace prof
