// SPDX-License-Identifier: Apache-2.0
// Character-level reader of an X12 277 file: delimiters from each ISA header,
// segments and elements, the GS, ST and BHT header checks, the transaction
// version, skipping to envelope trailers, and the envelope walk the writers
// share.
//
// Every operation returns a result code: 0 success, 12 invalid header, 20 too
// many fields in a segment, 24 too many characters in an element, 28 the input
// ended inside a segment. A non-zero code has always set PendingMessage.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <streambuf>
#include <stdexcept>
#include <string>
#include <string_view>

#include "status/loop_records.h"

namespace status {

struct StatusRun;

// The delimiters taken from the latest ISA header.
struct InputDelimiters {
    char ElementSeparator = '*';
    char ComponentSeparator = ':';
    bool HasRepetitionSeparator = false;  // only for interchange version "00501"
    char RepetitionSeparator = '\0';
    char SegmentTerminator = '~';

    bool IsDelimiter(unsigned char c) const;
};

// Envelope values held until the next header of the same kind replaces them.
struct EnvelopeValues {
    std::string ISA06;  // interchange sender ID, as written (padded)
    std::string ISA08;  // interchange receiver ID, as written (padded)
    std::string ISA09;  // interchange date, YYMMDD
    std::string ISA10;  // interchange time, HHMM
    std::string ISA12;  // interchange version
    std::string ISA13;  // interchange control number
    std::string GS02;   // sender code
    std::string GS03;   // receiver code
    std::string GS04;   // date, CCYYMMDD
    std::string GS05;   // time, the first four characters (HHMM)
    std::string GS06;   // group control number
    std::string GS08;   // version, release and industry identifier
    std::string ST02;   // transaction set control number
};

// The input file being read.
struct InputSource {
    std::unique_ptr<std::streambuf> OwnedBuffer;  // the file's buffer, when the reader opened a file
    std::unique_ptr<std::istream> Stream;
    std::string Name;          // the path as given; used in every message
    int LastCharacter = -1;    // the character most recently read (filtered or not)
    std::int32_t SegmentsRead = 0;        // segments of this file, ISA headers not counted
    std::int32_t GroupSegmentNumber = 0;  // segments since the current GS was accepted
    std::int32_t GroupsRead = 0;          // GS segments that passed the header check
};

// The input exists but cannot be opened or read.
class InputReadError : public std::runtime_error {
public:
    explicit InputReadError(const std::string& name)
        : std::runtime_error("cannot read " + name), name_(name) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// Opens a file for reading and resets the counters of the file (and the unit
// counters of the recogniser). A relative path is taken from the run's working
// directory; the path is remembered as given. Throws InputReadError when the
// file cannot be opened.
void OpenInput(StatusRun& run, const std::string& path);
// The same for a regular file only (or a link to one): anything else (a
// FIFO, a device, a socket) throws InputReadError without waiting.
void OpenRegularInput(StatusRun& run, const std::string& path);
// The same over text already in memory (tests, fuzzing); `name` is used in messages.
void OpenInputText(StatusRun& run, const std::string& name, std::string text);
// The same over any stream.
void OpenInputStream(StatusRun& run, const std::string& name, std::unique_ptr<std::istream> stream);
void CloseInput(StatusRun& run);
// True when no character is left (or no input is open). Throws InputReadError
// when the underlying file fails to read.
bool AtEnd(StatusRun& run);

// Reads an ISA header and takes its delimiters and values. `first` tells
// whether this is the first interchange of the file: it must then begin the
// file, after at most a UTF-8 byte-order mark and blanks, tabs and line
// breaks (an empty file has no ISA); a later one may follow blanks and line
// breaks, and end of input before it ends the walk normally (`found` false,
// result 0). The element separator, component separator and segment
// terminator must be three different characters (else result 12).
int ReadInterchangeHeader(StatusRun& run, bool first, bool& found);

// Reads the next segment into CurrentSegment. Blanks, tabs and line breaks
// before the identifier (indented files) are passed over unless they are
// delimiters. Segments are read only inside an open interchange, so running
// out of input, inside the segment or before it, is result 28.
int ReadSegment(StatusRun& run);

// Header checks on CurrentSegment.
int CheckGroupHeader(StatusRun& run, bool& accepted);
int CheckTransactionHeader(StatusRun& run, bool& accepted);
int CheckBeginningSegment(StatusRun& run, bool& accepted);

// Reads segments until CurrentSegment has the given identifier (or already
// has it). Skipping to "SE" also stops at GE, GT, ISA or IEA, skipping to
// "GE" at ISA or IEA, without consuming further. Running out of input before
// a match is result 28 (the interchange was not closed).
int SkipTo(StatusRun& run, std::string_view identifier);

// True for a valid calendar date CCYYMMDD and a valid time HHMM (exactly 8 and
// 4 decimal characters).
bool IsValidGroupDate(std::string_view ccyymmdd);
bool IsValidGroupTime(std::string_view hhmm);

// The points of the envelope walk at which a writer acts. Ordinals count from
// 1: interchanges of the file, accepted groups of the interchange, accepted
// transaction sets of the group.
class EnvelopeVisitor {
public:
    virtual ~EnvelopeVisitor() = default;
    virtual void InterchangeStart(int /*interchange*/) {}
    virtual void GroupStart(int /*group*/) {}
    virtual void TransactionStart(int /*transaction*/) {}
    // Called after the BHT was accepted and the first HL read. Returns
    // TransactionEnded to go on (the walk skips to the SE and calls
    // TransactionEnd); any other value ends the walk at once with that value,
    // without further calls.
    virtual int Units() = 0;
    virtual void TransactionEnd() {}
    virtual void GroupEnd() {}
    virtual void InterchangeEnd() {}
    virtual void FileEnd() {}
};

// Walks the interchanges, functional groups and transaction sets of the open
// input. Header and reader failures leave the loops: the ends of the
// envelopes that enclose the failure are still called, then FileEnd, and the
// failure's result is returned. An input that ends before the IEA of an open
// interchange fails with result 28 like one that ends inside a segment.
int WalkEnvelopes(StatusRun& run, EnvelopeVisitor& visitor);

// WalkEnvelopes over a file that must hold claim status responses: a walk
// that ends without a failure but met no 277 transaction set in a claim
// status group (an 837, a 999, a 277 whose ST01 names another set, an
// interchange without groups) fails with result 12, "... (invalid or missing
// ST segment)". Beside one 277 set, other groups and sets are skipped as
// WalkEnvelopes skips them.
int WalkStatusEnvelopes(StatusRun& run, EnvelopeVisitor& visitor);

}  // namespace status
