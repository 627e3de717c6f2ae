// SPDX-License-Identifier: Apache-2.0
#include "x12out/envelope.h"

#include <cctype>
#include <climits>

namespace x12out {

namespace {

// The submission number as a C decimal conversion reads it: leading white
// space, an optional "+", then digits; 0 when there is no number.
unsigned long submission_value(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    unsigned long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Tests for overflow before multiplying, so a digit string too long for unsigned long
        // gives ULONG_MAX instead of wrapping. That is still non-zero, so the callers go on
        // treating it as a number.
        if (value > (ULONG_MAX - digit) / 10) return ULONG_MAX;
        value = value * 10 + digit;
    }
    // Digits stop at the first other character, so "12A" gives 12 and "A12" gives 0.
    return value;
}

// Removes characters at or below the space from both ends.
std::string trim_controls(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return std::string(text.substr(begin, end - begin));
}

}  // namespace

// Keeps references only: the writer and the clock must outlive the envelope.
Envelope::Envelope(SegmentWriter& writer, const platform::Clock& clock) : writer_(writer), clock_(clock) {}

// Must run before write_GS, write_BHT and write_IEA, which reuse the date, time or control number
// set here.
void Envelope::write_ISA(const InterchangeSource& source, const VersionState& version) {
    // The envelope date and time: one clock reading per interchange, reused
    // by every GS of it.
    const platform::LocalTime now = clock_.now();
    date8_ = strprintf("%04d%02d%02d", now.year, now.month, now.day);
    date6_ = strprintf("%02d%02d%02d", now.year % 100, now.month, now.day);
    time4_ = strprintf("%02d%02d", now.hour, now.minute);

    // Only the length is checked: a supplied number of exactly nine characters is taken as it is,
    // and with any other length one is built from the clock and the run's interchange count.
    if (source.control_number.size() == 9) {
        InterchangeControlNumber = source.control_number;
    } else {
        const int minute_of_day = now.hour * 60 + now.minute;
        // The minute of the day goes up to 1439 but gets only three digits, so from minute 1000 on
        // the day is raised by 500 instead. With yday 200, 17:30 is minute 1050 and gives "700"
        // and "050", while 00:50 gives "200" and "050". The first interchange of a run then adds
        // "000", making "700050000".
        const int day = now.yday + (minute_of_day >= 1000 ? 500 : 0);
        InterchangeControlNumber =
            strprintf("%-9.9s", strprintf("%03d%03d%03lu", day, minute_of_day % 1000, counters.interchanges).c_str());
    }

    const Delimiters& d = writer_.delimiters();
    auto qualifier = [](const std::string& q) { return q.empty() ? std::string("ZZ") : q; };
    SegmentWriter& w = writer_;
    w.add("ISA");
    w.add(source.authorization.empty() ? "00" : "03");
    // Width and precision are equal in the ISA formats, so a short value is padded with blanks and
    // a long one cut. An empty value still fills its element, which keeps every later element at
    // its fixed offset.
    w.addf("%-10.10s", source.authorization.c_str());
    w.add(source.security.empty() ? "00" : "01");
    w.addf("%-10.10s", source.security.c_str());
    // ISA is fixed-length: the qualifiers are kept at their two characters.
    w.addf("%-2.2s", qualifier(source.sender_qualifier).c_str());
    w.addf("%-15.15s", source.sender_id.c_str());
    w.addf("%-2.2s", qualifier(source.receiver_qualifier).c_str());
    w.addf("%-15.15s", source.receiver_id.c_str());
    w.addf("%-6.6s", date6_.c_str());
    w.addf("%-4.4s", time4_.c_str());
    w.add(version.Is5010 ? std::string_view(&d.repetition, 1) : std::string_view("U"));
    w.addf("%-5.5s", version.ImplementationReference.c_str());
    w.addf("%-9.9s", InterchangeControlNumber.c_str());
    w.add(!source.ack_requested.empty() && source.ack_requested[0] == '1' ? "1" : "0");
    w.addf("%-1.1s", source.usage.c_str());
    w.append_raw(std::string_view(&d.component, 1));
    w.emit_fixed_segment();

    // Raised only after the control number was built, so generated numbers count from 000. The
    // group count starts over for this interchange's IEA01.
    ++counters.interchanges;
    counters.groups = 0;
}

void Envelope::write_GS(const GroupSource& source, const VersionState& version) {
    const unsigned long n = submission_value(source.submission_number);
    if (!source.submission_number.empty() && n != 0) {
        // The sequence restarts at 1 when the submission number's text changes and otherwise
        // counts up. Two groups under "123" get 123001 and 123002. The comparison is on text, so
        // "0123" after "123" restarts it, and a new ISA does not.
        if (source.submission_number != last_submission_number_) {
            counters.group_sequence = 1;
            last_submission_number_ = source.submission_number;
        } else {
            ++counters.group_sequence;
        }
        GroupControlNumber = strprintf("%lu%3.3lu", n, counters.group_sequence);
    } else {
        GroupControlNumber = strprintf("%lu", counters.group_sequence);
    }
    ++counters.groups;

    SegmentWriter& w = writer_;
    w.add("GS");
    w.add("HC");
    // At least two characters, padded with blanks, and at most fifteen.
    w.addf("%-2.15s", source.sender.c_str());
    w.addf("%.15s", source.receiver.c_str());
    w.add(date8_);
    w.add(time4_);
    w.add(GroupControlNumber);
    w.add("X");
    w.append_raw(strprintf("%.12s", (version.ImplementationReference + version.AddendaCode).c_str()));
    w.emit_segment(0, 0);

    // Each group counts its own sets for GE01; sets_in_run is left alone because generated ST02
    // values number the sets of the whole run.
    counters.sets_in_group = 0;
}

void Envelope::write_ST(const std::string& submission_number, const VersionState& version) {
    // Starts at 1 to include ST itself; write_SE adds one for SE before it prints the total.
    writer_.SegmentCount = 1;
    ++counters.sets_in_group;
    ++counters.sets_in_run;
    const unsigned long n = submission_value(submission_number);
    if (!submission_number.empty() && n != 0) {
        // Six or more digits of submission number, then the set's place in the run modulo 1000:
        // submission 123 and the third set give "000123003". The modulo keeps the suffix at three
        // digits, so it returns to 000 at the thousandth set.
        TransactionControlNumber = strprintf("%06lu%3.3d", n, static_cast<int>(counters.sets_in_run % 1000));
    } else {
        // Without a usable submission number the run count alone fills the nine digits: the third
        // set gives "000000003".
        TransactionControlNumber = strprintf("%09lu", counters.sets_in_run);
    }

    SegmentWriter& w = writer_;
    w.add("ST");
    w.add("837");
    w.add(TransactionControlNumber);
    // ST03 exists only in 005010; a 004010 set names its implementation in the REF from
    // write_REF_transmission.
    if (version.Is5010) w.add(version.ImplementationReference + version.AddendaCode);
    w.emit_segment(0, 0);

    // HL numbering begins again in each transaction set.
    counters.hl = 0;
}

void Envelope::write_BHT(const std::string& creation_date, const std::string& creation_time) {
    SegmentWriter& w = writer_;
    w.add("BHT");
    w.add("0019");
    w.add("00");
    // BHT03 joins both control numbers, so write_ISA and write_ST must have run: "700050000" and
    // "000123003" give "700050000000123003".
    w.add(strprintf("%-9.9s", InterchangeControlNumber.c_str()) + TransactionControlNumber);
    w.add(creation_date);
    w.add(creation_time);
    w.add("CH");
    w.emit_segment(1, 0);
}

void Envelope::write_REF_transmission(const VersionState& version) {
    std::string reference = version.ImplementationReference + version.AddendaMark + version.AddendaCode;
    // Cutting comes before trimming, so a blank left at the end by the cut is removed too. The
    // view points into the string being assigned, which works because trim_controls returns a
    // separate copy first.
    reference = trim_controls(std::string_view(reference).substr(0, 30));
    SegmentWriter& w = writer_;
    w.add("REF");
    w.add("87");
    w.addf("%.30s", reference.c_str());
    w.emit_segment(1, 0);
}

void Envelope::write_SE() {
    ++writer_.SegmentCount;
    SegmentWriter& w = writer_;
    w.add("SE");
    w.addf("%lu", w.SegmentCount);
    // Repeats the value write_ST stored, since ST02 and SE02 must match; GE and IEA repeat their
    // opening segment's number in the same way.
    w.add(TransactionControlNumber);
    w.emit_segment(0, 0);
    // The reset has to follow the output above, which prints the count as SE01.
    if (reset_count_after_SE) w.SegmentCount = 0;
}

void Envelope::write_GE() {
    SegmentWriter& w = writer_;
    w.add("GE");
    w.addf("%lu", counters.sets_in_group);
    w.add(GroupControlNumber);
    w.emit_segment(0, 0);
}

void Envelope::write_IEA() {
    SegmentWriter& w = writer_;
    w.add("IEA");
    // Counts the write_GS calls since the last write_ISA, so every group has to be opened before
    // this is written.
    w.addf("%lu", counters.groups);
    w.add(InterchangeControlNumber);
    w.emit_segment(0, 0);
}

}  // namespace x12out
