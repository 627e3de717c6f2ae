// Loop 2400 of the 837 Institutional: one service line per filled slot of
// the 50, 60 and 61 records, with the line's drug identification (2410),
// line providers (2420, 005010) and adjudication (2430).
#pragma once

namespace inst {

struct InstRun;

struct ServiceLineState {
    int line_number = 0;  // LX01 of the line being written
};

// Every service line of the claim, in record and slot order.
void write_service_lines(InstRun& run);

}  // namespace inst
