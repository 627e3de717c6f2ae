// SPDX-License-Identifier: Apache-2.0
#include "ack/tie_back.h"

#include <algorithm>

#include "ack/failure.h"
#include "ack/run_context.h"

namespace ack {

namespace {

// Compares an acknowledgement with the sent 837 from the outside in: interchange, group,
// transaction set, then segment and claim. Each check that fails ends in Mismatch, which throws
// and so never returns to its caller. Mismatch reads run.Sent for the file name, so it may be
// reached only when there is a sent file; the first three checks return early without one.
// SentSetOf yields the set that LocateSentError then searches.
[[noreturn]] void Mismatch(const AckRun& run, const std::string& what) {
    throw AckFailure(exit_code::kSentFileMismatch,
                     "Acknowledgement does not answer sent file '" + run.Sent->Name() + "' (" + what + ")");
}

}  // namespace

void CheckSentInterchange(const AckRun& run, const InterchangeAcknowledgement& ta1) {
    if (!run.Sent) return;
    if (!run.Sent->HasInterchange(ta1.ControlNumber)) {
        Mismatch(run, "interchange control number " + ta1.ControlNumber + " is not in it");
    }
}

void CheckSentGroup(const AckRun& run, const Acknowledgement& acknowledgement) {
    if (!run.Sent) return;
    if (!run.Sent->HasGroup(acknowledgement.GroupControlNumber)) {
        Mismatch(run, "group control number " + acknowledgement.GroupControlNumber + " is not in it");
    }
}

const SentFile::Set* SentSetOf(const AckRun& run, const Acknowledgement& acknowledgement, const SetResponse& set) {
    if (!run.Sent) return nullptr;
    const SentFile::Set* sent = run.Sent->FindSet(acknowledgement.GroupControlNumber, set.ControlNumber);
    // The null test must come first, because the second half reads the set that was found.
    if (sent == nullptr || set.SetId != sent->SetId) {
        Mismatch(run, "transaction set " + set.SetId + " " + set.ControlNumber + " of group " +
                          acknowledgement.GroupControlNumber + " is not in it");
    }
    return sent;
}

// Needs a sent file and a set of it, as SentSetOf returns when it is not nullptr; run.Sent is used
// here without a test.
SentFile::Place LocateSentError(const AckRun& run, const SentFile::Set& set, const SegmentError& error) {
    const std::string where = "transaction set " + set.ControlNumber;
    const std::optional<SentFile::Place> place = run.Sent->Locate(set, error.Position);
    if (!place) {
        Mismatch(run, where + " has no segment at position " + std::to_string(error.Position) + ", it has " +
                          std::to_string(run.Sent->SegmentCount(set)));
    }
    const std::string_view sent_id = run.Sent->IdOf(place->Segment);
    // A position that exists is not enough: the segment there must also carry the identifier the
    // error names.
    if (sent_id != error.SegmentId) {
        Mismatch(run, "segment " + std::to_string(error.Position) + " of " + where + " is " + std::string(sent_id) +
                          ", the acknowledgement names " + error.SegmentId);
    }
    const std::string claim = ContextClaim(error);
    // A segment above the claims can belong to several, so one match is enough. When the error
    // names a claim and the segment has none, none_of is true for the empty list and the error is
    // a mismatch.
    if (!claim.empty() && std::none_of(place->Claims.begin(), place->Claims.end(), [&](const SentFile::Claim& c) {
            return c.PatientControlNumber == claim;
        })) {
        Mismatch(run, "segment " + std::to_string(error.Position) + " of " + where + " is not part of claim " + claim);
    }
    return *place;
}

std::string ContextClaim(const SegmentError& error) {
    // The first CLM01 context with a value wins; empty ones are passed over.
    for (const ErrorContext& context : error.Contexts) {
        if (context.Name == "CLM01" && !context.Value.empty()) return context.Value;
    }
    return {};
}

std::string ErrorClaim(const SegmentError& error, const std::optional<SentFile::Place>& place) {
    // With no place, no claim or several claims, the sent file cannot settle which one is meant,
    // so the context decides.
    if (place && place->Claims.size() == 1) return place->Claims.front().PatientControlNumber;
    return ContextClaim(error);
}

}  // namespace ack
