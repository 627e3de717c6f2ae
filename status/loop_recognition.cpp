// SPDX-License-Identifier: Apache-2.0
#include "status/loop_recognition.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "status/error_report.h"
#include "status/loop_records.h"
#include "status/run_context.h"
#include "status/x12_reader.h"

namespace status {

namespace {

// Walks the HL hierarchy segment by segment and stops once a 2200 level is complete, with the
// segments it met copied into the run's LoopDataStore. RecognizeUnit runs UnitWalker passes until
// one completes a level or ends the walk; after a structure error RecoverFromError finds where the
// next pass starts. Within a pass the level blocks stand in hierarchy order and hand over by
// changing run.CurrentLoop, which survives between calls so that a further TRN can continue at the
// same level. In report mode, service lines stay unread for RecognizeServiceLine, which needs
// CurrentSegment to be still on the SVC.
bool IsClaimLoop(std::string_view loop) { return loop.substr(0, std::min<std::size_t>(4, loop.size())) == "2200"; }

// How one pass over the hierarchy ended.
struct PassOutcome {
    // kDone leaves the decision to unit_loaded, kReturn carries a result straight out, kError is
    // logged and followed by recovery, and kFatal ends the call with StructureFailed.
    enum Kind { kDone, kReturn, kError, kFatal };
    Kind kind = kDone;
    int result = 0;
    std::string message;

    static PassOutcome Done() { return {}; }
    static PassOutcome Return(int rc) { return {kReturn, rc, {}}; }
    static PassOutcome Error(std::string message) { return {kError, 0, std::move(message)}; }
    static PassOutcome Fatal(std::string message) { return {kFatal, 0, std::move(message)}; }
};

// Works on references to the run and its store, so whatever a pass has copied stays there even
// when the pass ends early. One walker serves the passes of a single RecognizeUnit call.
class UnitWalker {
public:
    UnitWalker(StatusRun& run, bool report_mode) : run_(run), store_(run.LoopDataStore), report_mode_(report_mode) {}

    PassOutcome Pass();

    // Pass sets this but does not reset it, so it still tells of a completed level when a later
    // read in the same pass fails.
    bool unit_loaded = false;
    bool service_lines_follow = false;

private:
    const std::string& Id() const { return run_.CurrentSegment.Element(0); }
    const std::string& Element(int position) const { return run_.CurrentSegment.Element(position); }
    void Copy(TAnsiRecord& record) { CopySegment(run_.CurrentSegment, record); }
    void Clear(std::initializer_list<std::string_view> loops) {
        for (auto loop : loops) ClearLoopData(store_, loop);
    }
    // Used for the 2200 levels. The 2000 levels assign only the label, so ResponseLevel keeps its
    // former value until a 2200 level is reached.
    void SetLevel(const char* loop, int level) {
        run_.CurrentLoop = loop;
        run_.ResponseLevel = level;
    }

    StatusRun& run_;
    LoopDataStore& store_;
    bool report_mode_;
};

// Reads the next segment; a failed read ends the pass with the reader's result.
#define STATUS_READ_OR_RETURN()                                                       \
    do {                                                                              \
        if (const int read_rc = ReadSegment(run_); read_rc != result::kSuccess) {     \
            return PassOutcome::Return(read_rc);                                      \
        }                                                                             \
    } while (false)

PassOutcome UnitWalker::Pass() {
    // A reference to the run's own label: assigning it moves the run, and SetLevel changes what it
    // reads.
    std::string& loop = run_.CurrentLoop;
    const int kind = run_.TransactionKind;

    if (Id() != "HL" && Id() != "TRN") {
        if (Id() == "SE") return PassOutcome::Return(TransactionEnded);
        return PassOutcome::Fatal("Expected HL or TRN Segment");
    }
    // A 2200 label left by the previous unit is kept, so with "2200B" and another TRN the pass
    // goes straight to the 2200B block. Other labels are dropped, so that an HL with an unknown
    // level code leaves the label empty and is caught below.
    if (!IsClaimLoop(loop)) loop.clear();
    if (Id() == "HL") {
        const std::string& level_code = Element(3);
        if (level_code == "20") {
            loop = "2000A";
        } else if (level_code == "21") {
            loop = "2000B";
        } else if (level_code == "19") {
            loop = "2000C";
        } else if (level_code == "22" || level_code == "PT") {
            loop = "2000D";
        } else if (level_code == "23") {
            loop = "2000E";
        }
    } else if (!IsClaimLoop(loop)) {
        // A TRN with no 2200 label to continue opens a subscriber claim. After service lines under
        // "2220D" this also takes ResponseLevel back from line to claim.
        SetLevel("2200D", response_level::kSubscriberClaim);
    }
    if (loop.empty()) return PassOutcome::Fatal("Unexpected Segment Encountered - " + Id());
    bool lookahead = false;

    if (loop == "2000A") {
        STATUS_READ_OR_RETURN();
        if (Id() != "NM1") return PassOutcome::Error("Expected NM1 2100A segment");
        ClearLoopData(store_, "2000A");
        Copy(store_.NM1_2100A);
        STATUS_READ_OR_RETURN();
        if (Id() == "PER") {
            Copy(store_.PER_2100A);
            STATUS_READ_OR_RETURN();
        }
        // In a status response a TRN here is not taken as 2200A; the label moves on to 2000B,
        // whose check for an HL then reports it.
        if (Id() == "TRN" && kind == transaction_kind::kAcknowledgement) {
            SetLevel("2200A", response_level::kTransmission);
        } else {
            loop = "2000B";
        }
    }

    if (loop == "2200A") {
        ClearLoopData(store_, "2200A");
        Copy(store_.TRN_2200A);
        STATUS_READ_OR_RETURN();
        if (Id() != "DTP") return PassOutcome::Error("Expected DTP 2000A");
        while (Id() == "DTP") {
            // A DTP with another qualifier is read over without being stored, and a repeated one
            // overwrites the earlier copy.
            if (Element(1) == "050") {
                Copy(store_.DTP_050_2200A);
            } else if (Element(1) == "009") {
                Copy(store_.DTP_009_2200A);
            }
            STATUS_READ_OR_RETURN();
        }
        lookahead = true;
        // Empties what earlier units left at the lower levels. "2200D" has to be named because the
        // claim's TRN, STC, REF and DTP are cleared only for the labels 2200D and 2200E.
        Clear({"2000B", "2200B", "2000C", "2000C_2", "2200C", "2000D", "2200D", "2000E", "2200E"});
        unit_loaded = true;
    }

    if (loop == "2000B") {
        // The source block can fall through to here with any segment current, so the HL is checked
        // again.
        if (Id() != "HL") return PassOutcome::Error("Expected HL 2000B");
        STATUS_READ_OR_RETURN();
        if (Id() != "NM1") return PassOutcome::Error("Expected NM1 2100B");
        ClearLoopData(store_, "2000B");
        Copy(store_.NM1_2100B);
        STATUS_READ_OR_RETURN();
        if (Id() == "TRN") {
            SetLevel("2200B", response_level::kReceiver);
        } else {
            loop = "2000C";
        }
    }

    if (loop == "2200B") {
        ClearLoopData(store_, "2200B");
        Copy(store_.TRN_2200B);
        STATUS_READ_OR_RETURN();
        if (Id() != "STC") return PassOutcome::Error("Expected STC 2000B");
        while (Id() == "STC") {
            CopyStatusSegment(run_.CurrentSegment, store_.STC_2200B);
            STATUS_READ_OR_RETURN();
        }
        lookahead = true;
        while (Id() == "QTY" || Id() == "AMT") {
            // Refers into CurrentSegment, so it must be used up before the read at the end of the
            // loop body.
            const std::string& qualifier = Element(1);
            if (Id() == "QTY" && qualifier == "90") {
                Copy(store_.QTY_90_2200B);
            } else if (Id() == "QTY" && qualifier == "AA") {
                Copy(store_.QTY_AA_2200B);
            } else if (Id() == "AMT" && qualifier == "YU") {
                Copy(store_.AMT_YU_2200B);
            } else if (Id() == "AMT" && qualifier == "YY") {
                Copy(store_.AMT_YY_2200B);
            }
            STATUS_READ_OR_RETURN();
        }
        Clear({"2000C", "2000C_2", "2200C", "2000D", "2200D", "2000E", "2200E"});
        unit_loaded = true;
    }

    if (loop == "2000C") {
        if (Id() != "HL") return PassOutcome::Error("Expected HL 2000C");
        STATUS_READ_OR_RETURN();
        if (Id() != "NM1") return PassOutcome::Error("Expected NM1 2100C");
        Clear({"2000C", "2000C_2"});
        Copy(store_.NM1_2100C);
        STATUS_READ_OR_RETURN();
        // Only a second NM1 with qualifier 1P belongs to the provider. Any other stays current and
        // fails the HL check of 2000D.
        if (Id() == "NM1" && Element(1) == "1P") {
            Copy(store_.NM1_2100C_2);
            STATUS_READ_OR_RETURN();
        }
        if (Id() == "TRN") {
            SetLevel("2200C", response_level::kProvider);
        } else {
            loop = "2000D";
        }
    }

    if (loop == "2200C") {
        ClearLoopData(store_, "2200C");
        Copy(store_.TRN_2200C);
        STATUS_READ_OR_RETURN();
        // An acknowledgement may leave the provider's STC out.
        if (Id() != "STC" && kind == transaction_kind::kStatusResponse) {
            return PassOutcome::Error("Expected STC 2000C");
        }
        lookahead = true;
        while (Id() == "STC") {
            CopyStatusSegment(run_.CurrentSegment, store_.STC_2200C);
            STATUS_READ_OR_RETURN();
        }
        while (Id() == "REF" || Id() == "QTY" || Id() == "AMT") {
            const std::string& qualifier = Element(1);
            if (Id() == "REF") {
                // Qualifier i belongs to slot i of REF_2200C, so both arrays must keep the same
                // order. A REF with an unlisted qualifier is skipped.
                for (std::size_t i = 0; i < kProviderReferenceQualifiers.size(); ++i) {
                    if (qualifier == kProviderReferenceQualifiers[i]) Copy(store_.REF_2200C[i]);
                }
            } else if (Id() == "QTY" && qualifier == "QA") {
                Copy(store_.QTY_QA_2200C);
            } else if (Id() == "QTY" && qualifier == "QC") {
                Copy(store_.QTY_QC_2200C);
            } else if (Id() == "AMT" && qualifier == "YU") {
                Copy(store_.AMT_YU_2200C);
            } else if (Id() == "AMT" && qualifier == "YY") {
                Copy(store_.AMT_YY_2200C);
            }
            STATUS_READ_OR_RETURN();
        }
        Clear({"2000D", "2000E", "2200D", "2200E"});
        unit_loaded = true;
    }

    if (loop == "2000D") {
        // Codes 22 and PT both lead to 2000D, but each kind of transaction accepts only its own:
        // an HL with PT passes in an acknowledgement and is an error in a status response.
        bool subscriber_level = Id() == "HL";
        if (subscriber_level && kind == transaction_kind::kStatusResponse) subscriber_level = Element(3) == "22";
        if (subscriber_level && kind == transaction_kind::kAcknowledgement) subscriber_level = Element(3) == "PT";
        if (!subscriber_level) return PassOutcome::Error("Expected HL 2000D");
        ClearLoopData(store_, "2000D");
        STATUS_READ_OR_RETURN();
        if (Id() == "DMG") {
            Copy(store_.DMG_2000D);
            STATUS_READ_OR_RETURN();
        }
        if (Id() != "NM1") return PassOutcome::Error("Expected NM1 2100D");
        Copy(store_.NM1_2100D);
        STATUS_READ_OR_RETURN();
        // Two ways lead on from the subscriber: an HL with code 23 makes a dependent the patient,
        // while a TRN makes the subscriber's own claim the unit.
        const bool dependent = Id() == "HL" && Element(3) == "23";
        if (!dependent && Id() != "TRN") {
            return PassOutcome::Error("Unexpected Segment - Should be HL2000E or TRN2200D - " + Id());
        }
        if (dependent) {
            loop = "2000E";
        } else {
            SetLevel("2200D", response_level::kSubscriberClaim);
        }
    }

    if (loop == "2000E") {
        // RecognizeUnit sets this to true at the start of each call, and only a walk through the
        // dependent level turns it off.
        run_.PatientIsSubscriber = false;
        // Clears the dependent but not the subscriber, so a further HL with code 23 can open a
        // pass here and still have the subscriber of the earlier unit.
        ClearLoopData(store_, "2000E");
        STATUS_READ_OR_RETURN();
        if (Id() == "DMG") {
            Copy(store_.DMG_2000E);
            STATUS_READ_OR_RETURN();
        }
        if (Id() != "NM1") return PassOutcome::Error("Expected NM1 2100E");
        Copy(store_.NM1_2100E);
        STATUS_READ_OR_RETURN();
        if (Id() != "TRN") return PassOutcome::Error("Expected TRN 2200E");
        SetLevel("2200E", response_level::kDependentClaim);
    }

    if (loop == "2200D" || loop == "2200E") {
        // Must come before the copy, since it empties TRN_2200D. The label matters: "2200D" also
        // removes the dependent of an earlier unit, while "2200E" keeps the dependent just read.
        ClearLoopData(store_, loop);
        Copy(store_.TRN_2200D);
        STATUS_READ_OR_RETURN();
        if (Id() != "STC") return PassOutcome::Error("Expected STC 2000D/E");
        while (Id() == "STC") {
            CopyStatusSegment(run_.CurrentSegment, store_.STC_2200D);
            STATUS_READ_OR_RETURN();
        }
        lookahead = true;
        unit_loaded = true;
    }

    if (!lookahead) STATUS_READ_OR_RETURN();
    while (Id() == "REF" || Id() == "DTP") {
        if (Id() == "REF") {
            for (std::size_t i = 0; i < kClaimReferenceQualifiers.size(); ++i) {
                if (Element(1) == kClaimReferenceQualifiers[i]) Copy(store_.REF_2200D[i]);
            }
        } else {
            // There is one DTP record for the claim, so the last DTP wins whatever its qualifier.
            Copy(store_.DTP_2200D);
        }
        STATUS_READ_OR_RETURN();
    }

    // In report mode the pass stops on the first SVC so that the caller can fetch the lines one by
    // one. Otherwise the loop below reads past them, which brings the next HL, TRN or SE into
    // CurrentSegment for the following call.
    if (report_mode_ && unit_loaded && IsClaimLoop(loop)) {
        service_lines_follow = Id() == "SVC";
        return PassOutcome::Done();
    }
    while (Id() == "SVC" || Id() == "STC" || Id() == "REF" || Id() == "DTP") STATUS_READ_OR_RETURN();
    return PassOutcome::Done();
}

#undef STATUS_READ_OR_RETURN

// A structure error that ends the recognition of the file.
int Fatal(StatusRun& run, std::string_view message) {
    // The entry has to be written before the report is closed.
    WriteErrorEntry(run, message, run.CurrentLoop);
    CloseErrorReport(run);
    return StructureFailed;
}

}  // namespace

UnitRecognition RecognizeUnit(StatusRun& run, bool report_mode) {
    UnitRecognition out;
    run.PatientIsSubscriber = true;
    // With no input left there is no segment to walk, so the call returns with UnitLoaded false
    // and the run's level unchanged.
    if (AtEnd(run)) {
        out.Result = TransactionEnded;
        out.ResponseLevel = run.ResponseLevel;
        return out;
    }

    UnitWalker walker(run, report_mode);
    bool error_seen = false;
    int rc = UnitLoaded;
    for (;;) {
        PassOutcome pass = walker.Pass();
        if (pass.kind == PassOutcome::kReturn) {
            rc = pass.result;
            break;
        }
        if (pass.kind == PassOutcome::kFatal) {
            rc = Fatal(run, pass.message);
            break;
        }
        if (pass.kind == PassOutcome::kError) {
            // Logged before recovery, with the label of the level at which the pass failed. That
            // label also decides where RecoverFromError may stop.
            WriteErrorEntry(run, pass.message, run.CurrentLoop);
            error_seen = true;
            rc = RecoverFromError(run);
            if (rc != result::kSuccess) break;
        }
        // A pass that ended in an error has no unit yet, so after a successful recovery the loop
        // starts another pass at the segment found.
        if (walker.unit_loaded) {
            rc = UnitLoaded;
            break;
        }
    }

    // Counting comes before the next step, which may replace UnitLoaded in rc. A unit whose
    // trailing read failed carries the reader's result and is not counted.
    if (walker.unit_loaded && rc == UnitLoaded) {
        ++run.UnitCounters.Units;
        // Numbering has slots 0 to 3, and higher levels share the last one: level 4 gives min(4,
        // 3) = 3. A negative level would turn into a huge index in the cast.
        ++run.UnitCounters.Numbering[static_cast<std::size_t>(std::min(run.ResponseLevel, 3))];
    }
    // Relies on the numeric order of the result constants: a result below ResumedAfterError gives
    // way to it, while one at or above it is kept.
    if (rc < ResumedAfterError && error_seen) rc = ResumedAfterError;

    out.Result = rc;
    out.UnitLoaded = walker.unit_loaded;
    out.ServiceLinesFollow = walker.service_lines_follow;
    out.ResponseLevel = run.ResponseLevel;
    return out;
}

int RecoverFromError(StatusRun& run) {
    // Leaves the failed segment behind, so that the next pass cannot fail on it again. In an
    // acknowledgement an HL with code 22 selects 2000D and fails the check for PT there; without
    // this read the walk would never get past it.
    if (const int rc = ReadSegment(run); rc != result::kSuccess) return rc;
    const std::string& loop = run.CurrentLoop;
    const bool claim_level = loop == "2200D" || loop == "2200E";
    for (;;) {
        for (;;) {
            const std::string& id = run.CurrentSegment.Element(0);
            // A TRN is a place to resume only at claim level, where it can open the next claim
            // under the same patient. At higher levels the search goes on to an HL.
            if (id == "HL" || id == "ST" || id == "SE" || (id == "TRN" && claim_level)) break;
            if (AtEnd(run)) return result::kSuccess;
            if (const int rc = ReadSegment(run); rc != result::kSuccess) return rc;
        }
        const std::string& id = run.CurrentSegment.Element(0);
        if (id == "ST" || id == "SE") return result::kSuccess;
        // From subscriber or dependent level any HL will do, because the pass picks its level
        // afresh from the HL's code.
        if (loop == "2200E" || loop == "2200D" || loop == "2100E" || loop == "2100D" || loop == "2000E" ||
            loop == "2000D") {
            return result::kSuccess;
        }
        const std::string& level_code = run.CurrentSegment.Element(3);
        // Resumes only at the same level or a higher one. After an error in 2000C an HL with code
        // 22 is passed over, since its provider was not read properly, while 19, 21 or 20 starts a
        // fresh branch.
        if (loop == "2000C" && (level_code == "19" || level_code == "21" || level_code == "20")) {
            return result::kSuccess;
        }
        if (loop == "2000B" && (level_code == "21" || level_code == "20")) return result::kSuccess;
        if (loop == "2000A" && level_code == "20") return result::kSuccess;
        if (AtEnd(run)) return result::kSuccess;
        if (const int rc = ReadSegment(run); rc != result::kSuccess) return rc;
    }
}

ServiceLineRecognition RecognizeServiceLine(StatusRun& run) {
    ServiceLineRecognition out;
    LoopDataStore& store = run.LoopDataStore;
    // Comes before the end check, so the previous line's data is gone even when no further line is
    // found.
    ClearServiceLineData(store);
    if (AtEnd(run)) {
        out.Result = TransactionEnded;
        return out;
    }

    auto id = [&run]() -> const std::string& { return run.CurrentSegment.Element(0); };
    int rc = result::kSuccess;
    for (;;) {
        if (id() != "SVC") {
            out.Result = id() == "SE" ? TransactionEnded : Fatal(run, "Expected SVC Segment");
            return out;
        }
        // The first line of a claim moves the run from claim to line level; later lines find it
        // there already. Other levels cannot hold service lines.
        switch (run.ResponseLevel) {
            case response_level::kSubscriberClaim:
                run.CurrentLoop = "2220D";
                run.ResponseLevel = response_level::kSubscriberLine;
                break;
            case response_level::kDependentClaim:
                run.CurrentLoop = "2220E";
                run.ResponseLevel = response_level::kDependentLine;
                break;
            case response_level::kSubscriberLine:
            case response_level::kDependentLine:
                break;
            default:
                out.Result = Fatal(run, "Expected current level to be 2200D or 2200E");
                return out;
        }

        CopySegment(run.CurrentSegment, store.SVC_2220D);
        rc = ReadSegment(run);
        if (rc != result::kSuccess) break;
        // 004010 lines need no status of their own.
        if (run.LineStatusOptional) out.LineLoaded = true;

        while (id() == "STC" || id() == "REF" || id() == "DTP") {
            if (id() == "STC") {
                CopyStatusSegment(run.CurrentSegment, store.STC_2220D);
                out.LineLoaded = true;
            } else if (id() == "REF") {
                if (run.CurrentSegment.Element(1) == "FJ") CopySegment(run.CurrentSegment, store.REF_FJ_2220D);
                if (run.CurrentSegment.Element(1) == "XZ") CopySegment(run.CurrentSegment, store.REF_XZ_2220D);
            } else {
                CopySegment(run.CurrentSegment, store.DTP_2220D);
            }
            rc = ReadSegment(run);
            // Leaves only the inner loop; the test of rc after it ends the outer one.
            if (rc != result::kSuccess) break;
        }
        if (out.LineLoaded || rc != result::kSuccess) break;
        // A line without status is replaced by the next SVC; what the
        // dropped line brought with it must not stay with the next one.
        ClearServiceLineData(store);
    }

    // CurrentSegment is consulted only after a successful read. When a read failed, LineLoaded can
    // still be true beside the reader's result, so callers have to look at both.
    if (rc == result::kSuccess) out.AnotherFollows = id() == "SVC";
    out.Result = rc;
    return out;
}

}  // namespace status
