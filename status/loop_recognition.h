// SPDX-License-Identifier: Apache-2.0
// Recognition of the hierarchical levels of a 277 transaction set, one status
// unit at a time.
//
// Inside an accepted transaction set (after its BHT) the HL levels are 2000A
// information source, 2000B information receiver, 2000C service provider,
// 2000D subscriber (acknowledgement: patient) and 2000E dependent. Levels B to
// E may carry a TRN with its STC segments (2200B to 2200E); in an
// acknowledgement the source may carry a TRN with receipt and process dates
// (2200A); a claim may carry service lines (SVC, 2220D / 2220E).
//
// A status unit ends with a completed 2200 level; the segments met on the way
// are copied into the LoopDataStore. Segments out of place are written to
// ANSI277.ERR and the walk resumes at the next plausible HL or TRN.
#pragma once

#include <array>
#include <cstdint>

#include "status/constants.h"

namespace status {

struct StatusRun;

// Units completed in the current transaction set and the numbering counters
// of transmissions, receivers, providers and claims (index: the smaller of
// ResponseLevel and 3).
struct UnitCounters {
    std::int32_t Units = 0;
    std::array<std::int32_t, 4> Numbering{};

    void Reset() { *this = UnitCounters{}; }
};

struct UnitRecognition {
    int Result = status::UnitLoaded;  // UnitLoaded, TransactionEnded, ResumedAfterError,
                                      // StructureFailed or the reader's 20, 24, 28
    bool UnitLoaded = false;          // a 2200 level was completed
    bool ServiceLinesFollow = false;  // only in report mode
    int ResponseLevel = 0;            // the run's ResponseLevel after the call
};

struct ServiceLineRecognition {
    int Result = 0;
    bool LineLoaded = false;
    bool AnotherFollows = false;
};

// Walks to the end of the next status unit. On entry CurrentSegment holds the
// segment after the BHT or after the previous unit; on return it holds the
// first segment not consumed. Updates CurrentLoop, ResponseLevel,
// PatientIsSubscriber and the UnitCounters of the run.
UnitRecognition RecognizeUnit(StatusRun& run, bool report_mode);

// Reads the next service line of the claim just loaded (called while the
// previous call reported that a line follows).
ServiceLineRecognition RecognizeServiceLine(StatusRun& run);

// After a structure error: reads on to the segment where the walk resumes.
// Returns a reader result.
int RecoverFromError(StatusRun& run);

}  // namespace status
