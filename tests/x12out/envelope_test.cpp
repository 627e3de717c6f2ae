// SPDX-License-Identifier: Apache-2.0
#include "x12out/envelope.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/clock.h"
#include "tests/support/x12_structure.h"

namespace {

using x12out::Delimiters;
using x12out::Envelope;
using x12out::GroupSource;
using x12out::InterchangeSource;
using x12out::SegmentWriter;
using x12out::VersionState;

// Checks the X12 envelope segments by writing them through an Envelope into a string stream, then
// comparing the text and the control numbers the Envelope exposes. The helpers build version and
// source data, and the fixture's clock stands still, so dates and generated numbers can be spelled
// out in full. Trailers repeat the number set by their header, and the sequences live in the
// Envelope, so the order of calls within a test decides which numbers are expected. The later
// tests build their own stream, writer and clock.
VersionState version_004010_dental_mark() {
    VersionState v;
    v.ImplementationReference = "004010X098";
    // The mark stands between reference and code in the REF segment but stays out of GS08:
    // 004010X098DA1 against 004010X098A1.
    v.AddendaMark = "D";
    v.AddendaCode = "A1";
    return v;
}

VersionState version_005010_a1() {
    VersionState v;
    // With these flags the headers change shape: ISA11 is '^' instead of 'U', ISA12 is 00501
    // instead of 00401, and ST gains a third element with the guide reference.
    v.Is5010 = true;
    v.Is5010A1 = true;
    v.ImplementationReference = "005010X222";
    v.AddendaCode = "A1";
    return v;
}

// Authorization, security and control number stay unset, so ISA01 and ISA03 come out as 00
// followed by ten blanks, and the control number is generated from the clock.
InterchangeSource basic_interchange() {
    InterchangeSource s;
    s.sender_qualifier = "ZZ";
    s.sender_id = "SUBMITTER01";
    s.receiver_qualifier = "30";
    s.receiver_id = "RECEIVER01";
    s.ack_requested = "1";
    s.usage = "P";
    return s;
}

// The submission number is text and may be empty or carry leading zeros. write_ST takes it
// separately, so a test passes the same value to both calls.
GroupSource group(const std::string& submission) {
    GroupSource g;
    g.sender = "SENDERCODE";
    g.receiver = "RECVCODE";
    g.submission_number = submission;
    return g;
}

// 17:05 on 9 February: the 40th day of the year (day 39 counted from 0).
class EnvelopeTest : public ::testing::Test {
protected:
    std::ostringstream out;
    // Members are initialized in declaration order: the stream has to exist before the writer, and
    // the writer and clock before the Envelope built on them.
    SegmentWriter writer{out, Delimiters{}, SegmentWriter::kProfessionalCapacity};
    platform::FixedClock clock{2023, 2, 9, 17, 5};
    Envelope env{writer, clock};

    // Everything written since the last call.
    std::string take() {
        std::string s = out.str();
        out.str("");
        return s;
    }
};

// BHT03 joins the interchange and transaction numbers: 539025000 and 000042001 give
// 539025000000042001. SE counts itself and the ST, so ST, BHT, REF and SE make 4.
TEST_F(EnvelopeTest, WholeEnvelope004010) {
    const VersionState v = version_004010_dental_mark();
    env.write_ISA(basic_interchange(), v);
    env.write_GS(group("0042"), v);
    env.write_ST("0042", v);
    env.write_BHT("20230201", "1200");
    env.write_REF_transmission(v);
    env.write_SE();
    env.write_GE();
    env.write_IEA();
    const std::string expected =
        "ISA*00*          *00*          *ZZ*SUBMITTER01    *30*RECEIVER01     *230209*1705*U*00401*539025000*1*P*>~"
        "GS*HC*SENDERCODE*RECVCODE*20230209*1705*42001*X*004010X098A1~"
        "ST*837*000042001~"
        "BHT*0019*00*539025000000042001*20230201*1200*CH~"
        "REF*87*004010X098DA1~"
        "SE*4*000042001~"
        "GE*1*42001~"
        "IEA*1*539025000~";
    const std::string text = take();
    EXPECT_EQ(text, expected);
    // The position of the first terminator plus one is the length of the ISA segment, which has to
    // be 106 with the terminator included.
    EXPECT_EQ(text.find('~') + 1, 106u);
    EXPECT_TRUE(testsupport::X12StructureOk(text));
}

TEST_F(EnvelopeTest, WholeEnvelope005010) {
    const VersionState v = version_005010_a1();
    InterchangeSource s = basic_interchange();
    // A filled authorization or security field switches its qualifier from 00 to 03 or 01. The
    // value is then fitted to ten characters: AUTH is padded with blanks, SECURITYINFO12 is cut to
    // SECURITYIN.
    s.authorization = "AUTH";
    s.security = "SECURITYINFO12";
    s.ack_requested = "0";
    s.usage = "T";
    // Exactly nine characters, so it is taken over as given and comes back in BHT03 and IEA02.
    s.control_number = "123456789";
    env.write_ISA(s, v);
    env.write_GS(group(""), v);
    env.write_ST("", v);
    env.write_BHT("20230201", "1200");
    env.write_SE();
    env.write_GE();
    env.write_IEA();
    const std::string expected =
        "ISA*03*AUTH      *01*SECURITYIN*ZZ*SUBMITTER01    *30*RECEIVER01     *230209*1705*^*00501*123456789*0*T*>~"
        "GS*HC*SENDERCODE*RECVCODE*20230209*1705*0*X*005010X222A1~"
        "ST*837*000000001*005010X222A1~"
        "BHT*0019*00*123456789000000001*20230201*1200*CH~"
        "SE*3*000000001~"
        "GE*1*0~"
        "IEA*1*123456789~";
    const std::string text = take();
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(testsupport::X12StructureOk(text));
}

TEST_F(EnvelopeTest, InterchangeControlNumberGeneratedOrTakenFromTheHeader) {
    const VersionState v = version_004010_dental_mark();
    InterchangeSource s = basic_interchange();
    s.control_number = "12345678";  // eight characters: generated instead
    env.write_ISA(s, v);
    // Day 39 plus 500, the minute of the day modulo 1000, then a three-digit sequence from 000.
    // 17:05 is minute 1025, which gives 539, 025 and 000.
    EXPECT_EQ(env.InterchangeControlNumber, "539025000");
    env.write_IEA();
    // No group was opened in this interchange, so IEA01 is 0.
    EXPECT_NE(take().find("IEA*0*539025000~"), std::string::npos);

    s.control_number = "";
    env.write_ISA(s, v);  // second interchange of the run
    EXPECT_EQ(env.InterchangeControlNumber, "539025001");

    s.control_number = "000000077";
    env.write_ISA(s, v);
    EXPECT_EQ(env.InterchangeControlNumber, "000000077");

    // Before minute 1000 of the day the day number gets no 500.
    std::ostringstream o;
    SegmentWriter w(o, Delimiters{}, 1024);
    platform::FixedClock morning(2023, 2, 9, 9, 30);
    Envelope e(w, morning);
    e.write_ISA(basic_interchange(), v);
    // A new Envelope starts its own sequence at 000. 9:30 is minute 570, so the number is 039, 570
    // and 000; without the 500, 17:05 would look the same as 00:25.
    EXPECT_EQ(e.InterchangeControlNumber, "039570000");
    EXPECT_EQ(e.date_ccyymmdd(), "20230209");
    EXPECT_EQ(e.date_yymmdd(), "230209");
    EXPECT_EQ(e.time_hhmm(), "0930");
}

// Readers find the delimiters of an interchange by their position in the ISA, so no input, empty
// or overlong, may shift them.
TEST_F(EnvelopeTest, IsaIsAlways106Characters) {
    const VersionState v4 = version_004010_dental_mark();
    const VersionState v5 = version_005010_a1();
    InterchangeSource empty;  // every field empty
    InterchangeSource overlong;
    overlong.authorization = "AUTHORIZATION-TOO-LONG";
    overlong.security = "SECURITY-TOO-LONG";
    overlong.sender_qualifier = "ZZZ";
    overlong.sender_id = "SENDER-ID-LONGER-THAN-FIFTEEN";
    overlong.receiver_qualifier = "1";
    overlong.receiver_id = "RECEIVER-ID-LONGER-THAN-FIFTEEN";
    overlong.ack_requested = "17";
    overlong.usage = "PT";
    // Ten characters are as unusable as eight: the number is generated for these headers too.
    overlong.control_number = "1234567890";
    for (const InterchangeSource& s : {empty, overlong}) {
        for (const VersionState& v : {v4, v5}) {
            env.write_ISA(s, v);
            // Taking the text in each round leaves exactly one ISA to measure.
            const std::string isa = take();
            EXPECT_EQ(isa.size(), 106u) << isa;
            EXPECT_EQ(isa[3], '*');
            EXPECT_EQ(isa[104], '>');
            EXPECT_EQ(isa[105], '~');
        }
    }
    // The four headers above used sequence 000 to 003, so this one gets 004. Empty qualifiers
    // become ZZ, an empty acknowledgment request becomes 0 and an empty usage a blank.
    env.write_ISA(empty, v4);
    EXPECT_EQ(take(), "ISA*00*          *00*          *ZZ*               *ZZ*               *230209*1705*U*00401*539025004*0* *>~");

    // A component separator equal to the element separator must not cut ISA16.
    std::ostringstream o;
    Delimiters d;
    d.component = '*';
    SegmentWriter w(o, d, 1024);
    Envelope e(w, clock);
    e.write_ISA(empty, v4);
    // The writer strips trailing element separators before the terminator. Here the last character
    // of the ISA looks like one, and losing it would leave the segment short.
    EXPECT_EQ(o.str().size(), 106u);
}

TEST_F(EnvelopeTest, GroupAndTransactionNumbersFollowTheSubmissionNumber) {
    const VersionState v = version_004010_dental_mark();
    env.write_ISA(basic_interchange(), v);
    env.write_GS(group("0042"), v);
    // "0042" is read as the number 42 and followed by a three-digit sequence. The group number has
    // no leading zeros, while the transaction number pads the submission part to six digits.
    EXPECT_EQ(env.GroupControlNumber, "42001");
    env.write_ST("0042", v);
    EXPECT_EQ(env.TransactionControlNumber, "000042001");
    env.write_SE();
    env.write_GE();
    env.write_GS(group("0042"), v);
    // The same submission number again moves the group sequence on by one; a different one sets it
    // back to 001.
    EXPECT_EQ(env.GroupControlNumber, "42002");
    env.write_ST("0042", v);
    EXPECT_EQ(env.TransactionControlNumber, "000042002");
    env.write_SE();
    env.write_GE();
    env.write_GS(group("0043"), v);
    EXPECT_EQ(env.GroupControlNumber, "43001");
    env.write_ST("0043", v);
    EXPECT_EQ(env.TransactionControlNumber, "000043003");  // run count continues
    env.write_SE();
    env.write_GE();
    env.write_GS(group("0042"), v);  // differs from the last one seen: restarts
    EXPECT_EQ(env.GroupControlNumber, "42001");
    env.write_SE();
    env.write_GE();
    // "0000" reads as 0: no submission number, the sequence stays as it is.
    env.write_GS(group("0000"), v);
    // The group sequence is still 1 from the group before, and a submission part of 0 adds no
    // digits in front of it.
    EXPECT_EQ(env.GroupControlNumber, "1");
    env.write_ST("0000", v);
    // Fourth ST of the run. The second group for 0042 wrote no ST and so used up no transaction
    // number.
    EXPECT_EQ(env.TransactionControlNumber, "000000004");
}

TEST_F(EnvelopeTest, WithoutSubmissionNumberSetsAreNumberedAcrossTheRun) {
    const VersionState v = version_004010_dental_mark();
    env.write_ISA(basic_interchange(), v);
    env.write_GS(group(""), v);
    // The group sequence starts with the first real submission number. None has been seen here, so
    // it is still 0.
    EXPECT_EQ(env.GroupControlNumber, "0");
    env.write_ST("", v);
    EXPECT_EQ(env.TransactionControlNumber, "000000001");
    env.write_SE();
    env.write_ST("", v);
    EXPECT_EQ(env.TransactionControlNumber, "000000002");
    env.write_SE();
    env.write_GE();
    env.write_IEA();
    env.write_ISA(basic_interchange(), v);
    env.write_GS(group(""), v);
    EXPECT_EQ(env.GroupControlNumber, "0");
    env.write_ST("", v);
    // Neither a new interchange nor a new group sets the transaction count back.
    EXPECT_EQ(env.TransactionControlNumber, "000000003");
}

TEST_F(EnvelopeTest, TrailerCountsWithSeveralSetsAndGroups) {
    const VersionState v = version_004010_dental_mark();
    env.write_ISA(basic_interchange(), v);
    env.write_GS(group("7"), v);
    env.write_ST("7", v);
    env.write_BHT("20230201", "1200");
    env.write_REF_transmission(v);
    // Set to a nonzero value so that the reset done by the next write_ST can be seen.
    env.counters.hl = 3;
    // Two counted segments of the set and one dropped one.
    writer.add("NM1");
    writer.add("41");
    writer.emit_segment(1, 0);
    writer.add("NTE");
    writer.add("");
    // The minimum of 3 is the length of the bare identifier, and with its empty element stripped
    // the NTE has nothing more. It is neither written nor counted, so SE01 is 6: ST, BHT, REF,
    // NM1, PER and SE.
    writer.emit_segment(1, 3);
    writer.add("PER");
    writer.add("IC");
    writer.emit_segment(1, 0);
    env.write_SE();
    env.write_ST("7", v);
    EXPECT_EQ(env.counters.hl, 0u);
    // The count begins anew with the ST itself, which is why the second set ends in SE*3 and not
    // in a running total.
    EXPECT_EQ(writer.SegmentCount, 1u);
    env.write_BHT("20230201", "1200");
    env.write_SE();
    env.write_GE();
    env.write_GS(group("7"), v);
    env.write_ST("7", v);
    env.write_SE();
    env.write_GE();
    env.write_IEA();
    const std::string expected =
        "ISA*00*          *00*          *ZZ*SUBMITTER01    *30*RECEIVER01     *230209*1705*U*00401*539025000*1*P*>~"
        "GS*HC*SENDERCODE*RECVCODE*20230209*1705*7001*X*004010X098A1~"
        "ST*837*000007001~"
        "BHT*0019*00*539025000000007001*20230201*1200*CH~"
        "REF*87*004010X098DA1~"
        "NM1*41~"
        "PER*IC~"
        "SE*6*000007001~"
        "ST*837*000007002~"
        "BHT*0019*00*539025000000007002*20230201*1200*CH~"
        "SE*3*000007002~"
        "GE*2*7001~"
        "GS*HC*SENDERCODE*RECVCODE*20230209*1705*7002*X*004010X098A1~"
        "ST*837*000007003~"
        "SE*2*000007003~"
        "GE*1*7002~"
        "IEA*2*539025000~";
    const std::string text = take();
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(testsupport::X12StructureOk(text));
}

// A clock that moves on one minute each time it is read.
class SteppingClock : public platform::Clock {
public:
    platform::LocalTime now() const override {
        platform::LocalTime t;
        t.year = 2023;
        t.month = 2;
        t.day = 9;
        t.yday = 39;
        t.hour = 17;
        // The increment comes after the value is used, so the first read gives 17:05 and the
        // second 17:06. The minute does not carry into the hour, which limits the clock to 55
        // valid reads.
        t.minute = 5 + reads_++;
        return t;
    }
    // Mutable because now() is const in the interface, yet has to count its calls.
    mutable int reads_ = 0;
};

TEST(Envelope, TheClockIsReadOncePerInterchange) {
    std::ostringstream out;
    SegmentWriter w(out, Delimiters{}, 1024);
    SteppingClock clock;
    Envelope env(w, clock);
    const VersionState v = version_004010_dental_mark();
    env.write_ISA(basic_interchange(), v);
    env.write_GS(group(""), v);
    env.write_GE();
    env.write_GS(group(""), v);
    // write_ISA takes the time and both GS segments reuse it. Another read would show here and as
    // 1706 in the text.
    EXPECT_EQ(clock.reads_, 1);
    EXPECT_EQ(env.time_hhmm(), "1705");
    const std::string text = out.str();
    EXPECT_NE(text.find("GS*HC*SENDERCODE*RECVCODE*20230209*1705*0*X"), std::string::npos);
    EXPECT_EQ(text.find("1706"), std::string::npos);
    env.write_GE();
    env.write_IEA();
    env.write_ISA(basic_interchange(), v);
    EXPECT_EQ(clock.reads_, 2);
    EXPECT_EQ(env.time_hhmm(), "1706");
    // The new reading changes the minute part to 026, while the sequence runs on to 001 although
    // the minute differs.
    EXPECT_EQ(env.InterchangeControlNumber, "539026001");
}

TEST(Envelope, InstitutionalRunsResetTheCountAfterSE) {
    std::ostringstream out;
    SegmentWriter w(out, Delimiters{}, SegmentWriter::kInstitutionalCapacity);
    platform::FixedClock clock(2023, 2, 9, 17, 5);
    Envelope env(w, clock);
    env.reset_count_after_SE = true;
    VersionState v;
    v.ImplementationReference = "004010X096";
    env.write_ISA(basic_interchange(), v);
    env.write_GS(group(""), v);
    env.write_ST("", v);
    env.write_SE();
    EXPECT_EQ(w.SegmentCount, 0u);
    // The count has to go into SE01 before it is cleared: ST and SE give 2, and only then does the
    // counter drop to 0.
    EXPECT_NE(out.str().find("SE*2*000000001~"), std::string::npos);
}

TEST(Envelope, TransmissionReferenceIsTrimmedAndCut) {
    std::ostringstream out;
    SegmentWriter w(out, Delimiters{}, 1024);
    platform::FixedClock clock(2023, 2, 9, 17, 5);
    Envelope env(w, clock);
    VersionState v;
    v.ImplementationReference = "004010X098";
    // The trailing blank must not reach the segment. With no addenda mark set, the code follows
    // the reference directly.
    v.AddendaCode = "A1 ";
    env.write_REF_transmission(v);
    EXPECT_EQ(out.str(), "REF*87*004010X098A1~");
    EXPECT_EQ(w.SegmentCount, 1u);
}

}  // namespace
