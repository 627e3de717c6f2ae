// SPDX-License-Identifier: Apache-2.0
#include "x12out/segment_writer.h"

#include "emc/fatal_error.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using x12out::Delimiters;
using x12out::SegmentWriter;
using x12out::strprintf;

class SegmentWriterTest : public ::testing::Test {
protected:
    std::ostringstream out;
    SegmentWriter w{out, Delimiters{}, SegmentWriter::kProfessionalCapacity};
};

TEST_F(SegmentWriterTest, TrailingEmptyElementsAreDroppedMiddleOnesKept) {
    w.add("NM1");
    w.add("85");
    w.add("");
    w.add("SMITH");
    w.add("");
    w.add("");
    EXPECT_TRUE(w.emit_segment(1, 0));
    EXPECT_EQ(out.str(), "NM1*85**SMITH~");
    EXPECT_EQ(w.SegmentCount, 1u);
    EXPECT_TRUE(w.SegmentBuffer.empty());
}

TEST_F(SegmentWriterTest, MinimumLengthDecidesBetweenWritingAndDropping) {
    struct Case {
        const char* qualifier;
        const char* value;
        std::size_t min_length;
        const char* written;  // nullptr: dropped
    };
    const Case cases[] = {
        {"", "", 0, nullptr},         // identifier only: no data element, dropped whatever the minimum
        {"", "", 3, nullptr},         // identifier length as minimum: dropped
        {"EI", "", 5, "REF*EI~"},     // qualifier kept, empty value stripped
        {"EI", "", 6, nullptr},       // minimum covers identifier and qualifier
        {"EI", "1", 6, "REF*EI*1~"},
    };
    for (const Case& c : cases) {
        std::ostringstream o;
        SegmentWriter sw(o, Delimiters{}, 1024);
        sw.SegmentCount = 7;
        sw.add(c.qualifier[0] || c.value[0] ? "REF" : "DTP");
        sw.add(c.qualifier);
        sw.add(c.value);
        bool wrote = sw.emit_segment(1, c.min_length);
        EXPECT_EQ(wrote, c.written != nullptr) << c.qualifier << "/" << c.value << "/" << c.min_length;
        EXPECT_EQ(o.str(), c.written ? c.written : "");
        EXPECT_EQ(sw.SegmentCount, c.written ? 8u : 7u);
        EXPECT_TRUE(sw.SegmentBuffer.empty());
    }
}

// NM108 qualifies NM109: without an identifier it is not written either.
TEST_F(SegmentWriterTest, Nm108WithoutNm109IsLeftOut) {
    for (const char* part : {"NM1", "PR", "2", "PAYER", "", "", "", "", "PI", ""}) w.add(part);
    EXPECT_TRUE(w.emit_segment(1, 0));
    for (const char* part : {"NM1", "85", "2", "CLINIC", "", "", "", "", "XX", "1234567893"}) w.add(part);
    EXPECT_TRUE(w.emit_segment(1, 0));
    EXPECT_EQ(out.str(), "NM1*PR*2*PAYER~NM1*85*2*CLINIC*****XX*1234567893~");
}

TEST_F(SegmentWriterTest, IncrementZeroWritesWithoutCounting) {
    w.SegmentCount = 3;
    w.add("SE");
    w.add("4");
    w.add("0001");
    EXPECT_TRUE(w.emit_segment(0, 0));
    EXPECT_EQ(w.SegmentCount, 3u);
    EXPECT_EQ(out.str(), "SE*4*0001~");
}

// Recorded segments are written again byte for byte and counted as they
// were: dropped segments leave nothing, uncounted ones stay uncounted, and
// only what was written between begin and end is kept.
TEST_F(SegmentWriterTest, RecordedSegmentsAreWrittenAgainAsTheyWere) {
    auto segment = [&](std::initializer_list<const char*> parts, unsigned increment) {
        for (const char* part : parts) w.add(part);
        w.emit_segment(increment, 0);
    };
    segment({"LX", "1"}, 1);
    x12out::SegmentRecording recording;
    recording.text = "left from before";
    recording.count = 9;
    w.begin_recording(recording);
    segment({"PWK", "09", "AA"}, 1);
    segment({"REF", "", ""}, 1);  // dropped
    segment({"LIN", "", "N4", "00009012345"}, 1);
    segment({"XX", "1"}, 0);
    w.end_recording();
    segment({"LX", "2"}, 1);
    w.replay(recording);
    segment({"LX", "3"}, 1);

    EXPECT_EQ(recording.text, "PWK*09*AA~LIN**N4*00009012345~XX*1~");
    EXPECT_EQ(recording.count, 2u);
    EXPECT_EQ(out.str(), "LX*1~PWK*09*AA~LIN**N4*00009012345~XX*1~LX*2~PWK*09*AA~LIN**N4*00009012345~XX*1~LX*3~");
    EXPECT_EQ(w.SegmentCount, 7u);

    // Nothing recorded: nothing written, nothing counted.
    x12out::SegmentRecording none;
    w.begin_recording(none);
    segment({"PWK"}, 1);
    w.end_recording();
    w.replay(none);
    EXPECT_EQ(w.SegmentCount, 7u);
    EXPECT_TRUE(none.text.empty());
}

// A replay into a stream in error writes nothing and leaves it failed, as
// writing the segments again would.
TEST(SegmentWriter, ReplayIntoAFailedStreamWritesNothing) {
    std::ostringstream out;
    SegmentWriter w(out, Delimiters{}, 1024);
    x12out::SegmentRecording recording;
    w.begin_recording(recording);
    w.add("PWK");
    w.add("09");
    w.emit_segment(1, 0);
    w.end_recording();
    out.setstate(std::ios::badbit);
    w.replay(recording);
    EXPECT_EQ(out.str(), "PWK*09~");
    EXPECT_TRUE(out.fail());
    EXPECT_EQ(w.SegmentCount, 2u);
}

TEST(SegmentWriter, UsesTheDelimitersInForce) {
    std::ostringstream out;
    Delimiters d;
    d.element = '|';
    d.terminator = '\n';
    SegmentWriter w(out, d, 1024);
    w.add("SV1");
    w.append_raw("HC");
    w.append_raw(std::string(1, d.component));
    w.add("99213");
    w.add("50");
    w.add("*");  // a value is appended as given
    w.add("");
    w.emit_segment(1, 0);
    EXPECT_EQ(out.str(), "SV1|HC>99213|50|*\n");
}

// A segment that does not fit the buffer ends the run with exit 34: no
// element is cut off or left out. Separators past the end are trailing
// ones, dropped anyway.
TEST(SegmentWriter, ASegmentThatDoesNotFitEndsTheRun) {
    const std::string message = "\n\n X12 Segment NM1 Longer Than 10 Characters\n\n Program Terminated\n";
    auto expect_too_long = [&](auto&& fill) {
        std::ostringstream out;
        SegmentWriter w(out, Delimiters{}, 10);
        try {
            fill(w);
            ADD_FAILURE() << "no fatal error; buffer '" << w.SegmentBuffer.view() << "'";
        } catch (const emc::FatalError& e) {
            EXPECT_EQ(e.exit_code(), 34);
            EXPECT_EQ(e.message(), message);
        }
        EXPECT_EQ(out.str(), "");
    };
    expect_too_long([](SegmentWriter& w) { w.add("NM1"); w.add("ABCDEFG"); });
    expect_too_long([](SegmentWriter& w) { w.add("NM1"); w.add("ABCDEF"); w.add("X"); });
    expect_too_long([](SegmentWriter& w) { w.add("NM1"); w.add("ABCDEF"); w.add(""); w.add("X"); });
    expect_too_long([](SegmentWriter& w) { w.add("NM1"); w.addf("%s", "ABCDEFGHIJ"); });
    expect_too_long([](SegmentWriter& w) { w.add("NM1"); w.addf("%05d", 1234567); });
    expect_too_long([](SegmentWriter& w) { w.add("NM1"); w.append_raw("ABCDEF:X"); });

    // Exactly full: what is left out are trailing separators.
    std::ostringstream out;
    SegmentWriter w(out, Delimiters{}, 10);
    w.add("NM1");
    w.add("ABCDEF");
    w.add("");
    w.add("");
    EXPECT_EQ(w.SegmentBuffer.size(), 10u);
    EXPECT_TRUE(w.emit_segment(1, 0));
    EXPECT_EQ(out.str(), "NM1*ABCDEF~");

    // The largest buffer a writer fills is bounded the same way.
    std::ostringstream big_out;
    SegmentWriter big(big_out, Delimiters{}, SegmentWriter::kInstitutionalCapacity);
    big.add("NTE");
    for (int i = 0; i < 37; ++i) big.add(std::string(80, 'A'));
    big.emit_segment(1, 0);
    EXPECT_EQ(big_out.str().size(), SegmentWriter::kInstitutionalCapacity + 1);
    big.add("NTE");
    for (int i = 0; i < 37; ++i) big.add(std::string(80, 'A'));
    EXPECT_THROW(big.add("B"), emc::FatalError);
}

TEST(StrPrintf, WidthsAndPrecisionsAreKept) {
    EXPECT_EQ(strprintf("%-10.10s|", "AB"), "AB        |");
    EXPECT_EQ(strprintf("%-10.10s|", "ABCDEFGHIJKLMN"), "ABCDEFGHIJ|");
    EXPECT_EQ(strprintf("%-2.15s|", ""), "  |");
    EXPECT_EQ(strprintf("%lu%3.3lu", 42ul, 1ul), "42001");
    EXPECT_EQ(strprintf("%06lu%3.3d", 42ul, 7), "000042007");
    EXPECT_EQ(strprintf("%s", ""), "");
    const std::string long_text(5000, 'x');
    EXPECT_EQ(strprintf("<%s>", long_text.c_str()), "<" + long_text + ">");
}

// Formatted elements come out as printf writes them, whether the format is
// a plain string with a precision or anything else, short or long.
TEST_F(SegmentWriterTest, FormattedElementsMatchPrintf) {
    const std::string long_text(600, 'L');
    w.add("REF");
    w.addf("%.3s", "ABCDE");
    w.addf("%.10s", "AB");
    w.addf("%.0s", "X");
    w.addf("%s", "");
    w.addf("%s", "PLAIN");
    w.addf("%2.2s", "Q");
    w.addf("%.2f", 1.5);
    w.addf("%lu", 42ul);
    w.addf("%.5s%s", "1234567", "Z");
    w.addf("%.300s", long_text.c_str());
    w.add("END");
    ASSERT_TRUE(w.emit_segment(1, 0));
    EXPECT_EQ(out.str(), "REF*ABC*AB***PLAIN* Q*1.50*42*12345Z*" + std::string(300, 'L') + "*END~");
    EXPECT_EQ(strprintf("%.3s-%d", "ABCDE", 7), "ABC-7");
    EXPECT_EQ(strprintf("%s", long_text.c_str()), long_text);
}

}  // namespace
