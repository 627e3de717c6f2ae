// SPDX-License-Identifier: Apache-2.0
// Loop 2400 of the 837 Institutional: one service line per filled slot of
// the 50, 60 and 61 records, with the line's drug identification (2410),
// line providers (2420, 005010) and adjudication (2430).
//
// A service record holds several lines side by side in fixed groups of
// fields (slots): four in a 50 (accommodations), three in a 60 (ancillary
// services) and in a 61 (outpatient procedures). A slot is named by the field
// number of its revenue code. Everything a line writes beyond LX, SV2, DTP,
// REF and AMT comes from the child records of its service record (PWK 55/65,
// provider names 53/63 and identifiers 54/64, drug 66, adjudication 58/68,
// adjustments 59/69), so all lines of one record carry the same.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "emc/code_lists.h"
#include "emc/record_types.h"
#include "inst/line_providers.h"
#include "x12out/segment_writer.h"

namespace inst {

struct InstRun;

// The fields one service line reads from its service record; 0 where the
// record type has no such field.
struct LineFields {
    int revenue_code = 0;
    int procedure_code = 0;
    int procedure_qualifier = 0;
    std::array<int, 4> modifiers{};
    int charge = 0;
    int unit_qualifier = 0;
    int units = 0;
    int unit_rate = 0;            // SV206, 004010
    int non_covered_charge = 0;
    int from_date = 0;
    int to_date = 0;
    int assessment_date = 0;      // DTP "866", 004010
    int control_number = 0;       // REF "6R", 005010
    int tax_amount = 0;           // AMT "GT"
    int facility_tax_amount = 0;  // AMT "N8"
};

// The slots (revenue code field numbers) of a service record type: 50 has
// 4, 11, 18, 25; 60 has 4, 13, 22; 61 has 4, 14, 24. Empty for other types.
std::vector<int> line_slots(int record_kind);
// The fields of the line in slot `slot` of a record of type `record_kind`.
LineFields line_fields(int record_kind, int slot);

// Whether a revenue code makes its slot a service line: read as a decimal
// number (leading blanks skipped, digits up to the first other character),
// it is not 0.
bool is_service_line(std::string_view revenue_code);

struct ServiceLineState {
    int line_number = 0;     // LX01 of the line being written; from 1 per claim
    int record_kind = 0;     // 50, 60 or 61: the service record type being walked
    int service_record = 0;  // the current service record (claim table record number)
    // What the first line of the current service record wrote from the
    // record's children, written again for its other lines: PWK, and the
    // 2410, 2420 and 2430 loops.
    x12out::SegmentRecording paperwork;
    x12out::SegmentRecording child_loops;
    // The lists the line writers build from the children, kept from one
    // service record to the next so that their buffers are reused.
    emc::PaperworkList paperwork_list{};
    emc::ProviderIdList provider_ids{};
    LineProvider provider;
    emc::LineAdjudicationList adjudications{};
};

// Every service line of the claim: the 50 records, then the 60, then the 61,
// each in file order, each slot in order.
void write_service_lines(InstRun& run);

// The child record type ending in `digit` of a service record type: 53 ...
// 59 under a 50, 63 ... 69 under a 60 or 61.
emc::RecordType line_child_type(int record_kind, int digit);
// The first child record of that type whose parent is the current service
// record (0 = none). No cursor moves.
int first_line_child(const InstRun& run, int record_kind, int digit);

// The writers of one line, in the order the loop calls them.
void LX_2400(InstRun& run, int line_number);
void SV2_2400(InstRun& run, int record_kind, const LineFields& fields);
void PWK_2400(InstRun& run, int record_kind);
// DTP "866" (004010, assessment date) or DTP "472" (service dates).
void DTP_2400(InstRun& run, const LineFields& fields);
// REF "6R" (005010) and AMT "GT", "N8".
void REF_AMT_2400(InstRun& run, const LineFields& fields);
// 2410, records 60 and 61: the first 66 of the service record. CTP and REF
// follow only when LIN was written.
bool LIN_2410(InstRun& run);
void CTP_2410(InstRun& run);
void REF_2410(InstRun& run);

}  // namespace inst
