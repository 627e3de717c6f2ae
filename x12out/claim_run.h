// SPDX-License-Identifier: Apache-2.0
// The run state both converters share: the EMC input and its claim table,
// segment assembly, the envelopes and the version flags the driver sets per
// claim. Each converter's run context extends it with its own driver and
// writer state; the shared segment pieces take this part.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "emc/claim_table.h"
#include "platform/clock.h"
#include "x12out/envelope.h"
#include "x12out/segment_writer.h"
#include "x12out/version_state.h"

namespace x12out {

// Close requests recorded at the end of a claim (and by the version check),
// acted on at the start of the next claim.
struct EnvelopeClose {
    bool interchange = false;
    bool group = false;
    bool transaction_set = false;
};

struct ClaimRun {
    ClaimRun(std::istream& in, std::ostream& out, emc::EmcSpec spec, Delimiters delimiters,
             const platform::Clock& clock, std::size_t segment_capacity)
        : input(in), emc(std::move(spec)), seg(out, delimiters, segment_capacity), env(seg, clock) {
        emc.set_blanked_characters(delimiters.reserved(false));
        emc.check_file_structure();
    }
    ClaimRun(const ClaimRun&) = delete;
    ClaimRun& operator=(const ClaimRun&) = delete;

    std::istream& input;
    emc::ClaimTable emc;
    SegmentWriter seg;
    Envelope env;
    VersionState version;  // Is5010, Is5010Base, Is5010A1, ...

    bool Is5010() const { return version.Is5010; }
    // A field of the current record of a type.
    std::string field(emc::RecordType type, int number) { return emc.field(type, number); }
    // The same as a view into the stored record, for values used at once
    // (valid until the next claim group is read).
    std::string_view view(emc::RecordType type, int number) { return emc.field_view(type, number); }
};

}  // namespace x12out
