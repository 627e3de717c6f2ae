// SPDX-License-Identifier: Apache-2.0
// Reading of an acknowledgement file: TA1 interchange acknowledgements and
// the 999 (005010X231) and 997 (004010) acknowledgements of functional
// groups, read with the X12 reader of status/ and handed to a visitor one
// piece at a time, so that memory does not grow with the file.
//
// The file is a series of interchanges. Inside each: TA1 segments (alone, or
// before the functional groups) and groups; groups whose GS01 is not "FA"
// and transaction sets of an "FA" group that are not 999 or 997 are passed
// over. A 999 is read as
//
//   ST AK1 (AK2 (IK3 CTX* (IK4 CTX*)*)* IK5)* AK9 SE
//
// and a 997 the same with AK3, AK4 and AK5 and without CTX. Anything else
// (a segment out of place, a status outside its code list, a position that is
// not a number, trailer counts or control numbers that do not agree, a
// file without any acknowledgement) makes the file invalid: AckFailure with
// exit code 12. The reader's own limits end the run with 20, 24 or 28.
#pragma once

#include <string>
#include <vector>

namespace ack {

struct AckRun;

struct Interchange {
    int Ordinal = 0;            // from 1 in the file
    std::string SenderId;       // ISA06, trailing blanks removed
    std::string ReceiverId;     // ISA08, trailing blanks removed
    std::string Date;           // ISA09, YYMMDD
    std::string Time;           // ISA10, HHMM
    std::string ControlNumber;  // ISA13
};

// TA1: the answer to a whole sent interchange.
struct InterchangeAcknowledgement {
    std::string ControlNumber;  // TA101, the sent ISA13
    std::string Date;           // TA102, YYMMDD
    std::string Time;           // TA103, HHMM
    std::string Status;         // TA104: A, E or R
    std::string Note;           // TA105
};

struct FunctionalGroup {
    std::string Sender;         // GS02
    std::string Receiver;       // GS03
    std::string Date;           // GS04, CCYYMMDD
    std::string Time;           // GS05, first four characters
    std::string ControlNumber;  // GS06
    std::string Version;        // GS08
};

// One 999 or 997 and the sent group it answers (AK1).
struct Acknowledgement {
    std::string SetId;               // ST01: "999" or "997"
    std::string ControlNumber;       // ST02
    std::string GroupFunctionalId;   // AK101, "HC" for claims
    std::string GroupControlNumber;  // AK102, the sent GS06
    std::string GroupVersion;        // AK103, the sent GS08 (999 only)
};

// CTX: the context of an error. A business unit context names the unit by
// CTX01 (name:value, e.g. CLM01 and the patient control number); a segment
// context names a segment by CTX02 to CTX06.
struct ErrorContext {
    std::string Name;             // CTX01-1
    std::string Value;            // CTX01-2
    std::string SegmentId;        // CTX02
    std::string SegmentPosition;  // CTX03
    std::string Loop;             // CTX04
    std::string ElementPosition;  // CTX05, as written (components joined by ":")
    std::string Reference;        // CTX06, as written
};

// IK4 / AK4.
struct ElementError {
    int Position = 0;       // IK401-1
    int Component = 0;      // IK401-2, 0 when not given
    int Repeat = 0;         // IK401-3, 0 when not given
    std::string Reference;  // IK402, data element reference number
    std::string Code;       // IK403
    std::string BadValue;   // IK404
    std::vector<ErrorContext> Contexts;
};

// IK3 / AK3 with what follows it.
struct SegmentError {
    std::string SegmentId;  // IK301
    int Position = 0;       // IK302, counted from the ST as 1
    std::string Loop;       // IK303
    std::string Code;       // IK304
    std::vector<ErrorContext> Contexts;
    std::vector<ElementError> Elements;
};

// AK2 ... IK5 / AK5: the answer for one sent transaction set.
struct SetResponse {
    std::string SetId;          // AK201, "837"
    std::string ControlNumber;  // AK202, the sent ST02
    std::string Convention;     // AK203, the sent ST03 (999 only)
    std::vector<SegmentError> Errors;
    std::string Status;                 // IK501 / AK501
    std::vector<std::string> Codes;     // IK502 to IK506, those given
};

// AK9: the answer for the sent group.
struct GroupStatus {
    std::string Status;    // AK901
    std::string Included;  // AK902
    std::string Received;  // AK903
    std::string Accepted;  // AK904
    std::vector<std::string> Codes;  // AK905 to AK909, those given
};

// The points at which a writer acts, in file order.
class AckVisitor {
public:
    virtual ~AckVisitor() = default;
    virtual void InterchangeStart(const Interchange&) {}
    virtual void InterchangeAcknowledged(const InterchangeAcknowledgement&) {}
    virtual void GroupStart(const FunctionalGroup&) {}
    virtual void AcknowledgementStart(const Acknowledgement&) {}
    virtual void SetAcknowledged(const SetResponse&) {}
    virtual void GroupAcknowledged(const GroupStatus&) {}
    virtual void AcknowledgementEnd() {}
    virtual void GroupEnd() {}
    virtual void InterchangeEnd() {}
    virtual void FileEnd() {}
};

// Reads the open input (status::OpenInput on run.Reader) to its end. Throws
// AckFailure; status::InputReadError when the file fails to read.
void ReadAcknowledgements(AckRun& run, AckVisitor& visitor);

// True for the statuses that reject: R, M, W and X (IK501, AK501, AK901).
bool IsRejected(const std::string& status);

}  // namespace ack
