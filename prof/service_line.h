// Loop 2400: the service lines of a claim, LX, SV1 and every line segment.
#pragma once

#include <string>

namespace prof {

struct ProfRun;

// State these writers keep between calls within a run.
struct ServiceLineState {
};

void service_line_body(ProfRun& run, int line_number);

}  // namespace prof
