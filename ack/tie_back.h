// SPDX-License-Identifier: Apache-2.0
// Following an acknowledgement back to the sent 837 (/SENT:): the control
// numbers must be those of the sent file, and every segment error must point
// at a segment of the sent set with the identifier it names and, when the
// error carries the claim (CTX CLM01), inside that claim. Anything else means
// the acknowledgement answers another file: AckFailure with exit code 36.
// Without a sent file every check passes and nothing is located.
#pragma once

#include <optional>
#include <string>

#include "ack/ack_reader.h"
#include "ack/sent_file.h"

namespace ack {

struct AckRun;

void CheckSentInterchange(const AckRun& run, const InterchangeAcknowledgement& ta1);
void CheckSentGroup(const AckRun& run, const Acknowledgement& acknowledgement);
// The sent set a set response answers; nullptr without a sent file.
const SentFile::Set* SentSetOf(const AckRun& run, const Acknowledgement& acknowledgement, const SetResponse& set);
// Where a segment error lies in the sent set.
SentFile::Place LocateSentError(const AckRun& run, const SentFile::Set& set, const SegmentError& error);

// The patient control number a 999 gives as the error's business context
// (CTX01 "CLM01:value"), or "".
std::string ContextClaim(const SegmentError& error);

// The one claim an error belongs to: the sent claim when the segment lies in
// exactly one, else the context's claim; "" when neither names one.
std::string ErrorClaim(const SegmentError& error, const std::optional<SentFile::Place>& place);

}  // namespace ack
