// SPDX-License-Identifier: Apache-2.0
// Interchange (ISA/IEA), functional group (GS/GE) and transaction set
// (ST/SE) envelopes of an 837, with BHT and the 004010 transmission type REF,
// their control numbers and counts.
//
// Both converters share this writer; each driver fills the *Source structs
// from its own header record fields (professional AA0/BA0, institutional
// 01/10), with its fallbacks already applied.
#pragma once

#include <string>

#include "platform/clock.h"
#include "x12out/segment_writer.h"
#include "x12out/version_state.h"

namespace x12out {

struct EnvelopeCounters {
    unsigned long interchanges = 0;          // written in the run (generated ISA13)
    unsigned long groups = 0;                // in the current interchange (IEA01)
    unsigned long sets_in_group = 0;         // in the current group (GE01)
    unsigned long sets_in_run = 0;           // in the run (generated ST02)
    unsigned long group_sequence = 0;        // GS06
    unsigned long hl = 0;                    // HL counter, reset by ST
};

struct InterchangeSource {
    std::string authorization;       // ISA02 source; ISA01 "03" when not empty
    std::string security;            // ISA04 source; ISA03 "01" when not empty
    std::string sender_qualifier;    // ISA05 ("ZZ" when empty; written "%-2.2s")
    std::string sender_id;           // ISA06, first non-empty of the chain
    std::string receiver_qualifier;  // ISA07 (as ISA05)
    std::string receiver_id;         // ISA08
    std::string ack_requested;       // ISA14 "1" when it begins with "1"
    std::string usage;               // ISA15 as the driver resolved it (one character)
    std::string control_number;      // used for ISA13 when exactly 9 characters
};

struct GroupSource {
    std::string sender;              // GS02 ("%-2.15s")
    std::string receiver;            // GS03 ("%.15s")
    std::string submission_number;   // the header's submission number field
};

class Envelope {
public:
    Envelope(SegmentWriter& writer, const platform::Clock& clock);

    // Reads the clock (envelope date and time), sets InterchangeControlNumber
    // and writes the fixed-length ISA (106 characters with its terminator).
    void write_ISA(const InterchangeSource& source, const VersionState& version);
    void write_GS(const GroupSource& source, const VersionState& version);
    // ST02 from the submission number of the header (same field as GS).
    void write_ST(const std::string& submission_number, const VersionState& version);
    void write_BHT(const std::string& creation_date, const std::string& creation_time);
    void write_REF_transmission(const VersionState& version);
    void write_SE();
    void write_GE();
    void write_IEA();

    // The envelope date and time of the open interchange.
    const std::string& date_ccyymmdd() const { return date8_; }
    const std::string& date_yymmdd() const { return date6_; }
    const std::string& time_hhmm() const { return time4_; }

    EnvelopeCounters counters;
    std::string InterchangeControlNumber;
    std::string GroupControlNumber;
    std::string TransactionControlNumber;
    // Institutional runs set SegmentCount to 0 after SE.
    bool reset_count_after_SE = false;

private:
    SegmentWriter& writer_;
    const platform::Clock& clock_;
    std::string last_submission_number_;
    std::string date8_, date6_, time4_;
};

}  // namespace x12out
