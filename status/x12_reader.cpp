// SPDX-License-Identifier: Apache-2.0
#include "status/x12_reader.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sstream>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>

#include "status/error_report.h"
#include "status/run_context.h"

namespace status {

namespace {

// Turns the bytes of an X12 277 file into segments and walks its nested envelopes, reporting each
// level to a visitor. Characters go from the stream buffer through RawGet and AcceptedGet into
// ReadSegment, which fills CurrentSegment for the header checks and SkipTo to inspect. All state
// lives in the StatusRun: the open input, its counters, the delimiters and the envelope values. An
// input must be opened first, and ReadInterchangeHeader must run before ReadSegment, because the
// ISA supplies the delimiters that segments are cut with. WalkEnvelopes keeps that order;
// WalkStatusEnvelopes adds the demand for at least one 277 set.
constexpr int kEnd = std::char_traits<char>::eof();

// Buffered reading of a file descriptor; a failing read raises InputReadError
// instead of looking like the end of the file.
class FileReadBuffer : public std::streambuf {
public:
    // Takes ownership of `fd`: the destructor closes it, and copying is deleted so that the
    // descriptor is not closed twice. The name serves only the error message.
    FileReadBuffer(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    ~FileReadBuffer() override { ::close(fd_); }
    FileReadBuffer(const FileReadBuffer&) = delete;
    FileReadBuffer& operator=(const FileReadBuffer&) = delete;

protected:
    // Called by the streambuf when its get area is used up. It refills the area and returns the
    // first new character without consuming it, so peeking with sgetc and taking with sbumpc both
    // work.
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        ssize_t n;
        // A signal can interrupt read before any data arrives; that is neither an error nor the
        // end of the file, so the read is repeated.
        do {
            n = ::read(fd_, buffer_.data(), buffer_.size());
        } while (n < 0 && errno == EINTR);
        if (n < 0) throw InputReadError(name_);
        if (n == 0) return traits_type::eof();
        // The get area ends after the `n` bytes just read, not at the end of the array, since a
        // short read leaves older bytes behind them.
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    int fd_;
    std::string name_;
    std::array<char, 1 << 16> buffer_{};
};

std::string InvalidFileMessage(const StatusRun& run, std::string_view what) {
    return "Input file '" + run.Input.Name + "' is not a valid ANSI-277 " + "file (" + std::string(what) + ")";
}

// Reading goes straight to the stream buffer. The read functions of std::istream would catch an
// InputReadError thrown by underflow and only set badbit, and a failed read would then look like
// the end of the input.
std::streambuf* Buffer(StatusRun& run) { return run.Input.Stream ? run.Input.Stream->rdbuf() : nullptr; }

// The next character as it comes, or kEnd.
int RawGet(StatusRun& run) {
    std::streambuf* buffer = Buffer(run);
    if (buffer == nullptr) return kEnd;
    const int c = buffer->sbumpc();
    // Left alone at the end of input, so LastCharacter keeps the last real character.
    if (c != kEnd) run.Input.LastCharacter = static_cast<unsigned char>(c);
    return c;
}

// The next accepted character: printable (from 33 with `skip_blanks`, else
// from 32, up to 126) or one of the delimiters; everything else is dropped.
int AcceptedGet(StatusRun& run, bool skip_blanks) {
    // Header reading skips blanks between interchanges, but inside a segment a blank is data, as
    // in a name of two words.
    const int lowest = skip_blanks ? 33 : 32;
    for (;;) {
        const int c = RawGet(run);
        if (c == kEnd) return kEnd;
        const auto byte = static_cast<unsigned char>(c);
        // The delimiter test admits characters outside the printable range, for example a line
        // feed used as segment terminator. Other bytes above 126 vanish: a two-byte UTF-8 letter
        // inside a name leaves nothing in the element.
        if ((byte >= lowest && byte <= 126) || run.InputDelimiters.IsDelimiter(byte)) return byte;
    }
}

bool IsLineSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first character of the file that can begin its ISA: a UTF-8
// byte-order mark at the very start is passed over, then blanks, tabs and
// line breaks. A lead byte of a mark that does not follow is returned as it
// is (the header check then rejects it).
int FirstSignificant(StatusRun& run) {
    int c = RawGet(run);
    if (c == 0xEF) {
        std::streambuf* buffer = Buffer(run);
        // sgetc only peeks, so a byte that does not continue the mark stays in the input. The
        // buffer cannot be null here, because RawGet has just delivered a character from it.
        if (buffer->sgetc() != 0xBB) return c;
        RawGet(run);
        if (buffer->sgetc() != 0xBF) return c;
        RawGet(run);
        c = RawGet(run);
    }
    while (c != kEnd && IsLineSpace(c)) c = RawGet(run);
    return c;
}

// The input ran out while an interchange was open (inside a segment, or
// before the IEA that closes it).
int EndedPrematurely(StatusRun& run) {
    SetPendingMessage(run, "Input file '" + run.Input.Name + "' ended prematurely");
    return result::kEndedPrematurely;
}

// Gregorian calendar check: 2000 is a leap year (divisible by 400), 1900 is not, so 29 February
// passes only for the former. The month is checked before it indexes the table.
bool DaysOk(int year, int month, int day) {
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int days = kDays[static_cast<std::size_t>(month - 1)];
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && leap) days = 29;
    return day <= days;
}

// True for an empty text as well; the callers compare the length first.
bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Expects digits only and does not guard against overflow. The callers pass at most four digits,
// after AllDigits has accepted them.
int Number(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// Resets what is counted per file and empties CurrentSegment. Delimiters, envelope values and the
// transaction kind are not touched; they stay until later headers replace them.
void ResetForFile(StatusRun& run, std::string name) {
    InputSource& input = run.Input;
    input.Name = std::move(name);
    input.LastCharacter = -1;
    input.SegmentsRead = 0;
    input.GroupSegmentNumber = 0;
    input.GroupsRead = 0;
    run.UnitCounters.Reset();
    run.CurrentSegment.Clear();
    run.CurrentSegment.FieldCount = 0;
}

}  // namespace

// Compares as unsigned char, so a delimiter above 127 matches even where char is signed. The flag
// keeps the placeholder '\0' from counting as a delimiter when the interchange has no repetition
// separator.
bool InputDelimiters::IsDelimiter(unsigned char c) const {
    return c == static_cast<unsigned char>(ElementSeparator) || c == static_cast<unsigned char>(ComponentSeparator) ||
           c == static_cast<unsigned char>(SegmentTerminator) ||
           (HasRepetitionSeparator && c == static_cast<unsigned char>(RepetitionSeparator));
}

namespace {

void OpenInputFile(StatusRun& run, const std::string& path, bool regular_file_only) {
    CloseInput(run);
    const std::filesystem::path full = run.Resolve(path);
    // Opening a FIFO waits for a writer: when only a regular file will do,
    // the open must not wait to find out.
    const int flags = O_RDONLY | O_CLOEXEC | (regular_file_only ? O_NONBLOCK : 0);
    int fd;
    do {
        fd = ::open(full.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    // The message carries the path as given, not the resolved one.
    if (fd < 0) throw InputReadError(path);
    struct stat info {};
    // Opening a directory for reading succeeds, so it has to be refused here. For a regular file,
    // fcntl then removes the O_NONBLOCK that was needed only for the open.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || (regular_file_only && !S_ISREG(info.st_mode)) ||
        (regular_file_only && ::fcntl(fd, F_SETFL, O_RDONLY) != 0)) {
        ::close(fd);
        throw InputReadError(path);
    }
    // From here the buffer owns the descriptor. The stream holds just a plain pointer to the
    // buffer, which is why both are kept in the run.
    auto buffer = std::make_unique<FileReadBuffer>(fd, path);
    auto stream = std::make_unique<std::istream>(buffer.get());
    ResetForFile(run, path);
    run.Input.Stream = std::move(stream);
    run.Input.OwnedBuffer = std::move(buffer);
}

}  // namespace

void OpenInput(StatusRun& run, const std::string& path) { OpenInputFile(run, path, false); }

void OpenRegularInput(StatusRun& run, const std::string& path) { OpenInputFile(run, path, true); }

void OpenInputText(StatusRun& run, const std::string& name, std::string text) {
    OpenInputStream(run, name, std::make_unique<std::istringstream>(std::move(text)));
}

void OpenInputStream(StatusRun& run, const std::string& name, std::unique_ptr<std::istream> stream) {
    CloseInput(run);
    ResetForFile(run, name);
    // OwnedBuffer stays empty after CloseInput, so a stream handed in has to keep its own buffer
    // alive.
    run.Input.Stream = std::move(stream);
}

void CloseInput(StatusRun& run) {
    // The stream goes first because it points into OwnedBuffer.
    run.Input.Stream.reset();
    run.Input.OwnedBuffer.reset();
}

// Peeks without consuming, so LastCharacter does not change. A trailing line break still counts as
// a character: after "IEA*1*000000905~" and a line feed this is false, and the next header read
// finds the real end.
bool AtEnd(StatusRun& run) {
    std::streambuf* buffer = Buffer(run);
    return buffer == nullptr || buffer->sgetc() == kEnd;
}

int ReadInterchangeHeader(StatusRun& run, bool first, bool& found) {
    found = false;
    // The extra character at index 0 lets the indexes below equal the positions in the fixed-width
    // ISA.
    std::string header(kIsaLength + 1, '\0');  // 1-based positions
    int c = first ? FirstSignificant(run) : AcceptedGet(run, true);
    // Only blanks or dropped characters followed the last interchange: a normal end. For the first
    // interchange the code goes on and reports a missing ISA.
    if (c == kEnd && !first) return result::kSuccess;
    header[1] = static_cast<char>(c);
    for (int position = 2; position <= 3; ++position) {
        c = RawGet(run);
        header[static_cast<std::size_t>(position)] = c == kEnd ? '\0' : static_cast<char>(c);
    }
    if (c == kEnd || header.compare(1, 3, "ISA") != 0) {
        SetPendingMessage(run, "Input file '" + run.Input.Name + "' is not a valid ANSI-277 file (missing ISA segment)");
        return result::kInvalidHeader;
    }
    // Set before the rest is read, so a header that is cut short or has bad delimiters returns a
    // failure with `found` true. Callers must look at the result first.
    found = true;

    const int separator = RawGet(run);
    if (separator == kEnd) return EndedPrematurely(run);
    header[4] = static_cast<char>(separator);
    for (int position = 5; position <= kIsaLength;) {
        c = RawGet(run);
        if (c == kEnd) return EndedPrematurely(run);
        // Line breaks inside a wrapped header are dropped without advancing the position, which
        // keeps the fixed columns aligned. They are kept if the line break is the element
        // separator, and in the last two positions, where it may be the component separator or the
        // segment terminator.
        if ((c == '\r' || c == '\n') && c != separator && position < kIsaLength - 1) continue;
        header[static_cast<std::size_t>(position++)] = static_cast<char>(c);
    }

    EnvelopeValues& values = run.EnvelopeValues;
    // Fixed columns, cut by position and not by separator: ISA10 fills 78 to 81, a separator
    // stands at 82, the repetition separator at 83, another separator at 84, and ISA12 fills 85 to
    // 89.
    values.ISA06 = header.substr(36, 15);
    values.ISA08 = header.substr(55, 15);
    values.ISA09 = header.substr(71, 6);
    values.ISA10 = header.substr(78, 4);
    values.ISA12 = header.substr(85, 5);
    values.ISA13 = header.substr(91, 9);
    InputDelimiters& delimiters = run.InputDelimiters;
    delimiters.ElementSeparator = static_cast<char>(separator);
    delimiters.HasRepetitionSeparator = values.ISA12 == "00501";
    delimiters.RepetitionSeparator = delimiters.HasRepetitionSeparator ? header[83] : '\0';
    delimiters.ComponentSeparator = header[105];
    delimiters.SegmentTerminator = header[106];
    // Separators that coincide would cut the segments and elements wrongly
    // (dates read as amounts): such a header is not a valid one.
    if (delimiters.ElementSeparator == delimiters.ComponentSeparator ||
        delimiters.ElementSeparator == delimiters.SegmentTerminator ||
        delimiters.ComponentSeparator == delimiters.SegmentTerminator) {
        SetPendingMessage(run, InvalidFileMessage(run, "invalid ISA segment delimiters"));
        return result::kInvalidHeader;
    }
    return result::kSuccess;
}

// Cuts one segment at the element separators and the terminator. "HL*1**20*1~" gives Elements
// "HL", "1", "", "20", "1" and a FieldCount of 5, so the identifier counts as a field and an empty
// element keeps its place. Component and repetition separators stay inside the element text.
int ReadSegment(StatusRun& run) {
    TAnsiRecord& segment = run.CurrentSegment;
    segment.Clear();
    segment.FieldCount = 0;
    std::size_t position = 0;
    std::string buffer;
    const auto element_separator = static_cast<unsigned char>(run.InputDelimiters.ElementSeparator);
    const auto terminator = static_cast<unsigned char>(run.InputDelimiters.SegmentTerminator);

    bool reached_end = false;
    for (;;) {
        const int c = AcceptedGet(run, false);
        if (c == kEnd) {
            reached_end = true;
            break;
        }
        if (c == element_separator || c == terminator) {
            segment.Elements[position] = std::move(buffer);
            // A moved-from string has an unspecified value; clearing it makes the next element
            // start empty.
            buffer.clear();
            ++position;
            ++segment.FieldCount;
            if (segment.FieldCount > kMaxSegmentFields) {
                SetPendingMessage(run, "Field count overflow: Segment " + segment.Elements[0]);
                return result::kFieldCountOverflow;
            }
            if (c == terminator) break;
        } else if (position == 0 && buffer.empty() && IsLineSpace(c) && !run.InputDelimiters.IsDelimiter(c)) {
            // Indentation before the segment identifier.
            continue;
        } else {
            buffer.push_back(static_cast<char>(c));
            // An element of exactly kMaxElementCharacters still passes; one more character ends
            // the read with an error.
            if (buffer.size() > static_cast<std::size_t>(kMaxElementCharacters)) {
                SetPendingMessage(run, "Character count overflow: Segment " + segment.Elements[0] + " ; Field " +
                                           std::to_string(position));
                return result::kCharacterCountOverflow;
            }
        }
    }

    // Reached at the terminator and at the end of input, so a segment that is cut off is counted
    // too, while the two overflow results return before counting.
    ++run.Input.SegmentsRead;
    ++run.Input.GroupSegmentNumber;
    // Segments are read only while an interchange is open: running out of
    // input, inside a segment or before it, ends that interchange too early.
    if (reached_end) return EndedPrematurely(run);
    return result::kSuccess;
}

// The length is tested first, so the substrings always exist. "20261131" is refused because
// November has 30 days.
bool IsValidGroupDate(std::string_view date) {
    if (date.size() != 8 || !AllDigits(date)) return false;
    return DaysOk(Number(date.substr(0, 4)), Number(date.substr(4, 2)), Number(date.substr(6, 2)));
}

bool IsValidGroupTime(std::string_view time) {
    if (time.size() != 4 || !AllDigits(time)) return false;
    return Number(time.substr(0, 2)) <= 23 && Number(time.substr(2, 2)) <= 59;
}

// A group that is not "HN" is no error: the result is success with `accepted` false, and the
// caller skips it. When the date or time is invalid, `accepted` is already true, so the result has
// to be checked first.
int CheckGroupHeader(StatusRun& run, bool& accepted) {
    accepted = false;
    const TAnsiRecord& segment = run.CurrentSegment;
    if (segment.Element(0) != "GS") {
        SetPendingMessage(run, InvalidFileMessage(run, "invalid or missing GS segment"));
        return result::kInvalidHeader;
    }
    int rc = result::kSuccess;
    accepted = segment.Element(1) == "HN";
    if (accepted) {
        EnvelopeValues& values = run.EnvelopeValues;
        values.GS02 = segment.Element(2);
        values.GS03 = segment.Element(3);
        values.GS04 = segment.Element(4);
        // GS05 may also carry seconds; "081530" is kept and checked as "0815".
        values.GS05 = segment.Element(5).substr(0, 4);
        if (!IsValidGroupDate(values.GS04) || !IsValidGroupTime(values.GS05)) {
            SetPendingMessage(run, InvalidFileMessage(run, "invalid GS segment date/time"));
            rc = result::kInvalidHeader;
        }
        values.GS06 = segment.Element(6);
        values.GS08 = segment.Element(8);
        const std::string& version = values.GS08;
        // GS08 selects the kind of transaction that CheckBeginningSegment later holds the BHT
        // against, and whether line status is optional.
        if (version == "004010X093" || version == "004010X093A1") {
            run.TransactionKind = transaction_kind::kStatusResponse;
            run.LineStatusOptional = true;
        } else if (version == "005010X212" || version == "005010X212A1") {
            run.TransactionKind = transaction_kind::kStatusResponse;
            run.LineStatusOptional = false;
        } else if (version == "005010X214" || version == "005010X214A1") {
            run.TransactionKind = transaction_kind::kAcknowledgement;
            run.LineStatusOptional = false;
        }
    }
    if (rc == result::kSuccess) {
        // Counts skipped groups too, not only the "HN" ones. With the segment number back at 0,
        // the segment after the GS becomes number 1.
        ++run.Input.GroupsRead;
        run.Input.GroupSegmentNumber = 0;
    }
    return rc;
}

int CheckTransactionHeader(StatusRun& run, bool& accepted) {
    accepted = false;
    const TAnsiRecord& segment = run.CurrentSegment;
    if (segment.Element(0) != "ST") {
        SetPendingMessage(run, InvalidFileMessage(run, "invalid or missing ST segment"));
        return result::kInvalidHeader;
    }
    // Another transaction set, such as an 837, gives success with `accepted` false, and ST02 keeps
    // its earlier value.
    accepted = segment.Element(1) == "277";
    if (accepted) run.EnvelopeValues.ST02 = segment.Element(2);
    return result::kSuccess;
}

// Which BHT codes are accepted depends on TransactionKind, so CheckGroupHeader must have run for
// the group before this.
int CheckBeginningSegment(StatusRun& run, bool& accepted) {
    accepted = false;
    const TAnsiRecord& segment = run.CurrentSegment;
    if (segment.Element(0) != "BHT") {
        SetPendingMessage(run, InvalidFileMessage(run, "invalid or missing BHT segment"));
        return result::kInvalidHeader;
    }
    const std::string& purpose = segment.Element(1);
    const std::string& structure = segment.Element(2);
    const std::string& type = segment.Element(6);
    if (run.TransactionKind == transaction_kind::kStatusResponse) {
        accepted = purpose == "0010" && structure == "08" && type == "DG";
    } else if (run.TransactionKind == transaction_kind::kAcknowledgement) {
        accepted = purpose == "0085" && structure == "08" && type == "TH";
    }
    if (!accepted) {
        // This only records what kind of set was met; `accepted` stays false, and WalkEnvelopes
        // skips the set.
        if (type == "NO") {
            run.TransactionKind = transaction_kind::kNotification;
        } else if (type == "RQ") {
            run.TransactionKind = transaction_kind::kRequest;
        }
    }
    return result::kSuccess;
}

int SkipTo(StatusRun& run, std::string_view identifier) {
    // The walk often stops with the trailer already in CurrentSegment. Without this test SkipTo
    // would read past that trailer and look for a later one.
    if (run.CurrentSegment.Element(0) == identifier) return result::kSuccess;
    for (;;) {
        if (AtEnd(run)) return EndedPrematurely(run);
        if (const int rc = ReadSegment(run); rc != result::kSuccess) return rc;
        const std::string& found = run.CurrentSegment.Element(0);
        if (found == identifier) return result::kSuccess;
        // The bars make the search match whole identifiers: "|SA|" is not found in "|ISA|IEA|",
        // though "SA" alone would be.
        const std::string enclosed = "|" + found + "|";
        if (identifier == "SE" && std::string_view("|GT|GE|ISA|IEA|").find(enclosed) != std::string_view::npos) {
            return result::kSuccess;
        }
        if (identifier == "GE" && std::string_view("|ISA|IEA|").find(enclosed) != std::string_view::npos) {
            return result::kSuccess;
        }
    }
}

int WalkEnvelopes(StatusRun& run, EnvelopeVisitor& visitor) {
    int rc = result::kSuccess;
    int interchanges = 0;
    // The first interchange is always looked for: an empty file has no ISA.
    while ((interchanges == 0 || !AtEnd(run)) && rc == result::kSuccess) {
        bool found = false;
        rc = ReadInterchangeHeader(run, interchanges == 0, found);
        // `found` is false when nothing but trailing blanks was left; the walk then ends with
        // success and still calls FileEnd.
        if (rc != result::kSuccess || !found) break;
        ++interchanges;
        visitor.InterchangeStart(interchanges);

        int groups = 0;
        while (!AtEnd(run) && rc == result::kSuccess) {
            rc = ReadSegment(run);
            if (rc != result::kSuccess || run.CurrentSegment.Element(0) == "IEA") break;
            bool group_accepted = false;
            rc = CheckGroupHeader(run, group_accepted);
            if (rc != result::kSuccess) break;
            if (!group_accepted) {
                // Leaves the GE in CurrentSegment, so the next turn of the loop reads the segment
                // after it, another GS or the IEA.
                rc = SkipTo(run, "GE");
                continue;
            }
            ++groups;
            visitor.GroupStart(groups);

            int transactions = 0;
            while (!AtEnd(run) && rc == result::kSuccess) {
                rc = ReadSegment(run);
                if (rc != result::kSuccess || run.CurrentSegment.Element(0) == "GE") break;
                bool set_accepted = false;
                rc = CheckTransactionHeader(run, set_accepted);
                if (rc != result::kSuccess) break;
                if (!set_accepted) {
                    rc = SkipTo(run, "SE");
                    continue;
                }
                // Counted and announced before the BHT is read. If the BHT is then not accepted,
                // the visitor has seen TransactionStart but gets neither Units nor TransactionEnd
                // for that set.
                ++transactions;
                visitor.TransactionStart(transactions);
                rc = ReadSegment(run);
                if (rc != result::kSuccess) break;
                bool bht_accepted = false;
                rc = CheckBeginningSegment(run, bht_accepted);
                if (rc != result::kSuccess) break;
                if (!bht_accepted) {
                    rc = SkipTo(run, "SE");
                    continue;
                }
                // Units starts with the segment after the BHT already in CurrentSegment.
                rc = ReadSegment(run);
                if (rc != result::kSuccess) break;
                const int units = visitor.Units();
                if (units != TransactionEnded) return units;
                // Units may have stopped at any segment of the set, even the SE itself.
                // TransactionEnd follows even if the skip fails; the loop condition then ends the
                // walk through the set.
                rc = SkipTo(run, "SE");
                visitor.TransactionEnd();
            }
            // Returns at once if the loop stopped on the GE. If the loop stopped because the input
            // ran out, this turns the success so far into the premature-end result.
            if (rc == result::kSuccess) rc = SkipTo(run, "GE");
            visitor.GroupEnd();
        }
        // An interchange whose IEA was read passes straight through; one that ran out after its
        // last GE fails here.
        if (rc == result::kSuccess) rc = SkipTo(run, "IEA");
        visitor.InterchangeEnd();
    }
    visitor.FileEnd();
    return rc;
}

namespace {

// Passes every point of the walk on and counts the transaction sets accepted.
class TransactionSetCounter : public EnvelopeVisitor {
public:
    explicit TransactionSetCounter(EnvelopeVisitor& inner) : inner_(inner) {}

    void InterchangeStart(int interchange) override { inner_.InterchangeStart(interchange); }
    void GroupStart(int group) override { inner_.GroupStart(group); }
    // Counts at TransactionStart, so a 277 set whose BHT is later refused counts as well.
    void TransactionStart(int transaction) override {
        ++sets_;
        inner_.TransactionStart(transaction);
    }
    int Units() override { return inner_.Units(); }
    void TransactionEnd() override { inner_.TransactionEnd(); }
    void GroupEnd() override { inner_.GroupEnd(); }
    void InterchangeEnd() override { inner_.InterchangeEnd(); }
    void FileEnd() override { inner_.FileEnd(); }

    int sets() const { return sets_; }

private:
    EnvelopeVisitor& inner_;
    int sets_ = 0;
};

}  // namespace

int WalkStatusEnvelopes(StatusRun& run, EnvelopeVisitor& visitor) {
    TransactionSetCounter counter(visitor);
    const int rc = WalkEnvelopes(run, counter);
    // A failure, or a value with which Units ended the walk, is returned unchanged, so the message
    // already set is not replaced.
    if (rc != result::kSuccess || counter.sets() > 0) return rc;
    SetPendingMessage(run, InvalidFileMessage(run, "invalid or missing ST segment"));
    return result::kInvalidHeader;
}

}  // namespace status
