// SPDX-License-Identifier: Apache-2.0
// Loop recognition: status units of responses and acknowledgements, service
// lines, structure errors, recovery and the error report.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "status/loop_recognition.h"
#include "status/run_context.h"
#include "tests/status/sample_files.h"
#include "tests/status/x12_test_texts.h"
#include "tests/support/test_files.h"

namespace {

// Public samples; tests that need one check for it with REQUIRE_SAMPLE.
const std::filesystem::path kSamples = statustest::kSampleDir;

using status::StatusRun;
using statustest::File277;
using statustest::Isa;
using statustest::UnitCollector;
using statustest::UnitSeen;

// The levels above a claim of a status response, 2000A to 2100C.
const std::string kResponseTop =
    "HL*1**20*1~NM1*PR*2*ABC INSURANCE*****PI*12345~PER*IC*JANE*TE*8005551212~"
    "HL*2*1*21*1~NM1*41*2*XYZ SERVICE*****46*X67E~"
    "HL*3*2*19*1~NM1*1P*2*HOME HOSPITAL*****XX*1666666661~";

// Feeds X12 text through WalkEnvelopes with a UnitCollector as visitor. The collector records what
// was seen for each unit during the walk, while `run` keeps the counters, the current loop and the
// loop records as they stand at the end. Tests read the history from the collector and the last
// unit's values through Lookup.
class RecognitionTest : public ::testing::Test {
protected:
    // Walks a whole text; returns the walk's result.
    int Walk(const std::string& text, bool report_mode = false) {
        status::OpenInputText(run, "in.277", text);
        // A new collector for each walk, so units of an earlier text do not mix in. It is a member
        // and not a local, because the tests look at it after the walk.
        collector = std::make_unique<UnitCollector>(run, report_mode);
        return status::WalkEnvelopes(run, *collector);
    }
    // Numbers in use here: 0 transmission, 1 receiver, 2 provider, 3 claim of a subscriber, 4
    // claim of a dependent.
    std::vector<int> Levels() const {
        std::vector<int> levels;
        for (const auto& unit : collector->Loaded()) levels.push_back(unit.level);
        return levels;
    }
    std::vector<std::string> Traces() const {
        std::vector<std::string> traces;
        for (const auto& unit : collector->Loaded()) traces.push_back(unit.claim_trace);
        return traces;
    }
    // Created when the first error is entered, so a missing file is the proof that a walk had no
    // structure error.
    std::filesystem::path ErrorFile() const { return dir / "ANSI277.ERR"; }
    std::string ErrorReport() const { return testsupport::read_file(ErrorFile()); }
    // Reads the loop records as they are now, so after a walk it shows the unit loaded last.
    // "STC01-1" is the first component of element 1; "REF02*EJ" takes element 2 of the REF whose
    // qualifier is EJ.
    std::string Lookup(const std::string& loop, const std::string& reference) const {
        return status::LookupField(run, loop, reference);
    }

    testsupport::TempDir dir;
    StatusRun run{dir.path()};
    // Holds a reference to `run`. Declared after it, it is destroyed first.
    std::unique_ptr<UnitCollector> collector;
};

TEST_F(RecognitionTest, A4010ResponseLoadsOneClaimUnit) {
    EXPECT_EQ(Walk(File277("004010X093", kResponseTop + "HL*4*3*22*0~NM1*QC*1*DOE*JOHN~TRN*2*T1~STC*P1:20~")), 0);
    // One call loads the claim, the next meets the end of the set. The second is recorded too, but
    // not as loaded.
    ASSERT_EQ(collector->seen_units.size(), 2u);
    EXPECT_EQ(collector->seen_units[0].result, status::UnitLoaded);
    // Receiver and provider have no status of their own in this text, so the single unit is the
    // claim at level 3.
    EXPECT_EQ(collector->seen_units[0].level, 3);
    EXPECT_EQ(collector->seen_units[0].loop, "2200D");
    EXPECT_EQ(collector->seen_units[1].result, status::TransactionEnded);
    EXPECT_FALSE(collector->seen_units[1].loaded);
    EXPECT_EQ(run.UnitCounters.Numbering[3], 1);
    EXPECT_EQ(run.UnitCounters.Units, 1);
    // There is no 2000E level, so the patient is the subscriber, even though the name segment
    // carries QC.
    EXPECT_TRUE(run.PatientIsSubscriber);
    EXPECT_EQ(Lookup("2100A", "NM103"), "ABC INSURANCE");
    EXPECT_EQ(Lookup("2100A", "PER04"), "8005551212");
    EXPECT_EQ(Lookup("2100B", "NM109"), "X67E");
    EXPECT_EQ(Lookup("2100C", "NM103"), "HOME HOSPITAL");
    EXPECT_EQ(Lookup("2100D", "NM104"), "JOHN");
    EXPECT_EQ(Lookup("2200D", "STC01-1"), "P1");
    EXPECT_FALSE(std::filesystem::exists(ErrorFile()));
}

TEST_F(RecognitionTest, AnAcknowledgementLoadsTransmissionReceiverProviderAndClaim) {
    // All four levels have their own TRN, so each becomes a unit. The subscriber HL has the level
    // code PT here, where a status response has 22.
    const std::string body =
        "HL*1**20*1~NM1*PR*2*NYSDOH*****FI*141797357~TRN*1*000014420~DTP*050*D8*20110311~DTP*009*D8*20110312~"
        "HL*2*1*21*1~NM1*41*2*A NY MD GROUP*****46*ETIN~TRN*2*674~STC*A1:20*20110311*WQ*125.0~QTY*90*1~AMT*YU*125.0~"
        "HL*3*2*19*1~NM1*85*1*OCTOR*IMA*D***XX*1234567890~TRN*1*1107FF~"
        "HL*4*3*PT~NM1*QC*1*TPATIENT*THEBE*S***MI*LL99999X~TRN*2*5781~STC*A2:20*20110311*WQ*125~"
        "REF*1K*1107000000014420~DTP*472*D8*20110301~";
    EXPECT_EQ(Walk(File277("005010X214", body)), 0);
    EXPECT_EQ(Levels(), (std::vector<int>{0, 1, 2, 3}));
    // One counter per level, in the order of the level numbers.
    EXPECT_EQ(run.UnitCounters.Numbering, (std::array<std::int32_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(Lookup("2200A", "TRN02"), "000014420");
    // Two DTP segments stand in this loop, so the qualifier after the asterisk is needed to pick
    // one.
    EXPECT_EQ(Lookup("2200A", "DTP03*050"), "20110311");
    EXPECT_EQ(Lookup("2200A", "DTP03*009"), "20110312");
    EXPECT_EQ(Lookup("2200B", "QTY02*90"), "1");
    EXPECT_EQ(Lookup("2200B", "AMT02*YU"), "125.0");
    EXPECT_EQ(Lookup("2200C", "TRN02"), "1107FF");
    EXPECT_EQ(Lookup("2100D", "NM103"), "TPATIENT");
    EXPECT_EQ(Lookup("2200D", "REF02*1K"), "1107000000014420");
    EXPECT_EQ(Lookup("2200D", "DTP03"), "20110301");
}

TEST_F(RecognitionTest, ASecondTrnUnderTheSameSubscriberIsTheNextClaim) {
    // T1 and T2 stand under the same HL, T3 under a new one. The second TRN must start a claim
    // without another HL or name before it.
    const std::string body = kResponseTop +
                             "HL*4*3*22*0~DMG*D8*19650625*F~NM1*IL*1*SMITH*FRED~TRN*2*T1~STC*P3:317~REF*1K*ICN1~"
                             "TRN*2*T2~STC*F0:3~"
                             "HL*5*3*22*0~NM1*IL*1*JONES*MARY~TRN*2*T3~STC*F0:3~";
    EXPECT_EQ(Walk(File277("005010X212", body)), 0);
    EXPECT_EQ(Levels(), (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(Traces(), (std::vector<std::string>{"T1", "T2", "T3"}));
    // The count runs on across subscribers: two claims of the first and one of the second.
    EXPECT_EQ(run.UnitCounters.Numbering[3], 3);
}

TEST_F(RecognitionTest, TheSecondClaimOfADependentKeepsTheDependent) {
    const std::string body = kResponseTop +
                             "HL*4*3*22*1~NM1*IL*1*MANN*JOHN~HL*5*4*23~DMG*D8*20100101*M~NM1*QC*1*MANN*JOSEPH~"
                             "TRN*2*T1~STC*F2:88~TRN*2*T2~STC*F2:88~";
    status::OpenInputText(run, "in.277", File277("005010X212", body));
    // Drive the recogniser directly to see the flag of each call.
    class Recorder : public status::EnvelopeVisitor {
    public:
        explicit Recorder(StatusRun& r) : run(r) {}
        int Units() override {
            // One unit per pass. A result other than 0 ends the loop and goes back to
            // WalkEnvelopes, which needs it to go on with the envelope or stop.
            for (;;) {
                const auto unit = status::RecognizeUnit(run, false);
                if (unit.Result != 0) return unit.Result;
                patient_is_subscriber.push_back(run.PatientIsSubscriber);
                levels.push_back(unit.ResponseLevel);
                // Read straight after each call, because the next call may overwrite the loop
                // records.
                dependents.push_back(status::LookupField(run, "2100E", "NM104"));
            }
        }
        StatusRun& run;
        std::vector<bool> patient_is_subscriber;
        std::vector<int> levels;
        std::vector<std::string> dependents;
    } recorder(run);
    EXPECT_EQ(status::WalkEnvelopes(run, recorder), 0);
    EXPECT_EQ(recorder.levels, (std::vector<int>{4, 4}));
    // The second claim has no NM1 of its own, so the name of the first must still be in the
    // record.
    EXPECT_EQ(recorder.dependents, (std::vector<std::string>{"JOSEPH", "JOSEPH"}));
    // The flag is set at the start of each call and cleared only when a 2000E
    // HL is taken during that call.
    EXPECT_EQ(recorder.patient_is_subscriber, (std::vector<bool>{false, true}));
}

TEST_F(RecognitionTest, ElevenStatusesInOneClaim) {
    std::string stcs;
    for (int i = 1; i <= 11; ++i) stcs += "STC*A1:" + std::to_string(i) + "~";
    EXPECT_EQ(Walk(File277("005010X212", kResponseTop + "HL*4*3*22*0~NM1*IL*1*DOE~TRN*2*T1~" + stcs)), 0);
    // All eleven statuses belong to one claim and do not split it into several units.
    EXPECT_EQ(Levels(), (std::vector<int>{3}));
    // The index starts at 0, so 9 is the tenth status. The list grows to 11 entries, so ten is no
    // upper limit.
    EXPECT_EQ(run.LoopDataStore.STC_2200D[9].Element(1), "A1:10");
    ASSERT_EQ(run.LoopDataStore.STC_2200D.size(), 11u);
    EXPECT_EQ(run.LoopDataStore.STC_2200D[10].Element(1), "A1:11");
}

TEST_F(RecognitionTest, ServiceLinesOfA4010ClaimNeedNoStatus) {
    const std::string body = kResponseTop +
                             "HL*4*3*22*0~NM1*QC*1*DOE~TRN*2*T1~STC*P1:20~"
                             "SVC*HC:99291*550~SVC*HC:99292*10~STC*P1:20~DTP*472*D8*20020228~";
    // Report mode is on, since service lines are not loaded without it.
    EXPECT_EQ(Walk(File277("004010X093", body), true), 0);
    ASSERT_EQ(collector->Loaded().size(), 1u);
    // The first SVC has no STC. With version 4010 it still counts as a line of its own.
    EXPECT_EQ(collector->Loaded()[0].lines, 2);
    EXPECT_EQ(run.CurrentLoop, "2220D");
    // Level 5 is a line under a subscriber's claim. Loop and level are left at the last line after
    // the walk.
    EXPECT_EQ(run.ResponseLevel, 5);
}

// The same two lines as in the 4010 case, but here the first one is dropped because its STC is
// missing.
TEST_F(RecognitionTest, A5010LineWithoutStatusIsReplacedByTheNextLine) {
    const std::string body = kResponseTop +
                             "HL*4*3*22*0~NM1*QC*1*DOE~TRN*2*T1~STC*P1:20~"
                             "SVC*HC:99291*550~REF*FJ*LINE1~SVC*HC:99292*10~STC*P1:20~";
    status::OpenInputText(run, "in.277", File277("005010X212", body));
    class Lines : public status::EnvelopeVisitor {
    public:
        explicit Lines(StatusRun& r) : run(r) {}
        int Units() override {
            // The order matters: the claim is recognised first and tells that service lines
            // follow, then the lines are read, and only after that comes the next unit.
            const auto unit = status::RecognizeUnit(run, true);
            EXPECT_TRUE(unit.ServiceLinesFollow);
            const auto line = status::RecognizeServiceLine(run);
            EXPECT_EQ(line.Result, 0);
            EXPECT_TRUE(line.LineLoaded);
            // Two SVC segments stand in the text, yet one call uses up both and nothing is left.
            EXPECT_FALSE(line.AnotherFollows);
            procedure = status::LookupField(run, "2220D", "SVC01-2");
            line_item = status::LookupField(run, "2220D", "REF02*FJ");
            // Meets the end of the set, and its result tells the walk to go on.
            return status::RecognizeUnit(run, true).Result;
        }
        StatusRun& run;
        std::string procedure, line_item;
    } lines(run);
    EXPECT_EQ(status::WalkEnvelopes(run, lines), 0);
    EXPECT_EQ(lines.procedure, "99292");
    // The reference of the dropped line does not stay with the next one.
    EXPECT_EQ(lines.line_item, "");
}

TEST_F(RecognitionTest, WithoutReportModeServiceLinesAreSkipped) {
    const std::string body = kResponseTop +
                             "HL*4*3*22*0~NM1*QC*1*DOE~TRN*2*T1~STC*P1:20~SVC*HC:99291*550~STC*P1:20~"
                             "HL*5*3*22*0~NM1*QC*1*ROE~TRN*2*T2~STC*P1:20~";
    // The skipped line has an STC of its own. It must neither count as a claim status nor hide the
    // next claim.
    EXPECT_EQ(Walk(File277("005010X212", body), false), 0);
    EXPECT_EQ(Traces(), (std::vector<std::string>{"T1", "T2"}));
}

TEST_F(RecognitionTest, ADependentClaimHasItsOwnLineLevel) {
    const std::string body = kResponseTop +
                             "HL*4*3*22*1~NM1*IL*1*MANN~HL*5*4*23~NM1*QC*1*MANN*JOSEPH~TRN*2*T1~STC*F2:88~"
                             "SVC*HC:99203*150~STC*F2:88~";
    EXPECT_EQ(Walk(File277("005010X212", body), true), 0);
    EXPECT_EQ(Levels(), (std::vector<int>{4}));
    EXPECT_EQ(collector->Loaded()[0].lines, 1);
    EXPECT_EQ(run.CurrentLoop, "2220E");
    // Level 6 and loop 2220E for a dependent's line, against 5 and 2220D for a subscriber's.
    EXPECT_EQ(run.ResponseLevel, 6);
}

// Structure errors: where recovery resumes and what the call returns.
struct ErrorCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores only.
    const char* name;
    // Version and kind of the set: X212 is a status response, X214 an acknowledgement. The two
    // expect different level codes.
    std::string gs08;
    // The segments between BHT and SE; File277 adds the envelope.
    std::string body;
    int walk_result;                  // the result the walk ends with
    std::vector<std::string> traces;  // claims loaded with result 0
    std::string last_entry;           // the message of the last error entry
};

// Found by GoogleTest through the argument's namespace, so it has to stay in the same one as
// ErrorCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class StructureErrors : public RecognitionTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(StructureErrors, AreReportedAndTheWalkResumes) {
    const auto& c = GetParam();
    // 2 means that recovery found a place to go on, 4 that the error was fatal.
    EXPECT_EQ(Walk(File277(c.gs08, c.body)), c.walk_result);
    std::vector<std::string> traces;
    for (const auto& unit : collector->seen_units) {
        // Levels below 3 are receivers and providers, whose units carry no claim trace to compare.
        if (unit.loaded && unit.level >= 3) traces.push_back(unit.claim_trace);
    }
    EXPECT_EQ(traces, c.traces);
    const std::string report = ErrorReport();
    // Guards the subtraction below, which would wrap round on a report that is too short.
    ASSERT_GE(report.size(), c.last_entry.size() + 2);
    // Compares the end of the report, because the segment numbers before it differ from case to
    // case. For "Expected STC 2000D/E", 20 characters, the last 22 are taken, line end included.
    EXPECT_EQ(report.substr(report.size() - c.last_entry.size() - 2), c.last_entry + "\r\n");
}

// In each body the claim with the error comes first and a complete one mostly follows. An empty
// trace list means that recovery passed over the later claim or that the walk stopped.
INSTANTIATE_TEST_SUITE_P(
    Recognition, StructureErrors,
    ::testing::Values(
        // The claim's STC is missing: recovery stops at the next TRN of the
        // claim level, and the call reports the error though that claim is complete.
        ErrorCase{"MissingClaimStatus", "005010X212",
                  kResponseTop + "HL*4*3*22*0~NM1*IL*1*DOE~TRN*2*T1~REF*1K*X~TRN*2*T2~STC*A1:20~", 2, {"T2"},
                  "Expected STC 2000D/E"},
        // A subscriber HL of a status response in an acknowledgement.
        ErrorCase{"SubscriberLevelCodeOfAnotherKind", "005010X214",
                  "HL*1**20*1~NM1*PR*2*P~TRN*1*1~DTP*050*D8*20110311~HL*2*1*21*1~NM1*41*2*R~TRN*2*2~STC*A1:20~"
                  "HL*3*2*19*1~NM1*85*2*PROV~TRN*1*3~HL*4*3*22~NM1*QC*1*A~TRN*2*T1~STC*A2:20~"
                  "HL*5*3*PT~NM1*QC*1*B~TRN*2*T2~STC*A2:20~",
                  2, {"T2"}, "Expected HL 2000D"},
        // A provider without its name: recovery skips to the next provider,
        // receiver or source HL, passing the subscriber of the broken provider.
        ErrorCase{"ProviderWithoutName", "005010X212",
                  "HL*1**20*1~NM1*PR*2*P~HL*2*1*21*1~NM1*41*2*R~HL*3*2*19*1~HL*4*3*22*0~NM1*IL*1*A~TRN*2*T1~STC*A~"
                  "HL*5*2*19*1~NM1*1P*2*PROV~HL*6*5*22*0~NM1*IL*1*B~TRN*2*T2~STC*A~",
                  2, {"T2"}, "Expected NM1 2100C"},
        // An error inside 2200B skips to the end of the transaction set.
        ErrorCase{"ReceiverWithoutStatus", "005010X212",
                  "HL*1**20*1~NM1*PR*2*P~HL*2*1*21*1~NM1*41*2*R~TRN*2*X~HL*3*2*19*1~NM1*1P*2*PROV~"
                  "HL*4*3*22*0~NM1*IL*1*A~TRN*2*T1~STC*A~",
                  2, {}, "Expected STC 2000B"},
        ErrorCase{"SubscriberWithoutName", "005010X212",
                  kResponseTop + "HL*4*3*22*0~DMG*D8*19650625~TRN*2*T1~STC*A~HL*5*3*22*0~NM1*IL*1*B~TRN*2*T2~STC*A~",
                  2, {"T2"}, "Expected NM1 2100D"},
        // Recovery first reads past the segment that caused the error, so a
        // subscriber HL that caused it is lost with its claims.
        ErrorCase{"SubscriberFollowedByAnotherSubscriber", "005010X212",
                  kResponseTop + "HL*4*3*22*0~NM1*IL*1*A~HL*5*3*22*0~NM1*IL*1*B~TRN*2*T2~STC*A~", 2, {},
                  "Unexpected Segment - Should be HL2000E or TRN2200D - HL"},
        ErrorCase{"DependentWithoutClaim", "005010X212",
                  kResponseTop + "HL*4*3*22*1~NM1*IL*1*A~HL*5*4*23~NM1*QC*1*A~HL*6*3*22*0~NM1*IL*1*B~TRN*2*T2~STC*A~",
                  2, {}, "Expected TRN 2200E"},
        ErrorCase{"SourceWithoutName", "005010X212", "HL*1**20*1~PER*IC~HL*2*1*21*1~NM1*41*2*R~", 2, {},
                  "Expected NM1 2100A segment"},
        // Fatal: what follows the BHT is neither HL nor TRN.
        ErrorCase{"NoHierarchy", "005010X212", "NM1*PR*2*P~", 4, {}, "Expected HL or TRN Segment"},
        // Fatal: an unknown level code before any level was seen.
        ErrorCase{"UnknownLevelCode", "005010X212", "HL*1**99*1~NM1*PR*2*P~", 4, {},
                  "Unexpected Segment Encountered - HL"},
        // The SE stands where the claim's STC belongs: recovery reads past it
        // and the walk fails at the group trailer.
        ErrorCase{"ClaimCutShortBySe", "005010X212", kResponseTop + "HL*4*3*22*0~NM1*IL*1*A~TRN*2*T1~", 4, {},
                  "Expected HL or TRN Segment"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecognitionTest, ErrorEntriesTellWhereTheErrorWas) {
    // First set: a complete claim. Second group: a claim without STC.
    const std::string claim_top = kResponseTop + "HL*4*3*22*0~NM1*IL*1*A~TRN*2*T1~";
    const std::string text = Isa() +
                             // segments 1 (GS) to 16 (GE)
                             "GS*HN*S*R*20240105*1230*1*X*005010X212~ST*277*1~BHT*0010*08*1*20240105*1230*DG~" +
                             claim_top + "STC*A~SE*14*1~GE*1*1~" +
                             // segments 17 (GS) to 30 (the HL where the STC belongs), 13 within the group
                             "GS*HN*S*R*20240105*1230*2*X*005010X212~ST*277*2~BHT*0010*08*1*20240105*1230*DG~" +
                             claim_top + "HL*5*3*22*0~NM1*IL*1*B~TRN*2*T2~STC*A~SE*14*2~GE*1*2~IEA*2*000000905~";
    // The error in the second group decides the result, although the first group was read without
    // one.
    EXPECT_EQ(Walk(text), 2);
    // ISA is not counted, so the first GS is segment 1. The second GS is 17 and the failing HL 30;
    // 30 - 17 = 13 gives the number within the group. The loop named is the one being read when
    // the error came up.
    EXPECT_EQ(ErrorReport(),
              "\r\n"
              "Segment Number: 30\r\n"
              "Segment Number: 13 in Functional Group (GS-GE) 2\r\n"
              "Current Loop Level: 2200D\r\n"
              "\r\n"
              "Expected STC 2000D/E\r\n");
}

TEST_F(RecognitionTest, AnErrorBeforeAnyLoopHasNoLoopLine) {
    EXPECT_EQ(Walk(File277("005010X212", "NM1*PR*2*P~")), 4);
    // GS, ST and BHT are 1 to 3, so the NM1 is 4. The error lies in the first group, and the entry
    // has no line for the position within the group.
    EXPECT_EQ(ErrorReport(),
              "\r\n"
              "Segment Number: 4\r\n"
              "\r\n"
              "Expected HL or TRN Segment\r\n");
    // A fatal error closes the report.
    EXPECT_FALSE(run.Errors.Open);
}

TEST_F(RecognitionTest, ALaterSetPrintsTheLabelLeftByThePreviousSet) {
    const std::string claim = kResponseTop + "HL*4*3*22*0~NM1*IL*1*A~TRN*2*T1~STC*A~";
    // Both sets are in one group. The second goes wrong right after its BHT, before it has entered
    // a loop, and the entry still names 2200D from the first.
    const std::string text = Isa() + "GS*HN*S*R*20240105*1230*1*X*005010X212~" + "ST*277*1~BHT*0010*08*1*X*1*DG~" +
                             claim + "SE*14*1~ST*277*2~BHT*0010*08*1*X*1*DG~NM1*PR~SE*3*2~GE*2*1~IEA*1*1~";
    EXPECT_EQ(Walk(text), 4);
    // GS 1, ST 2, BHT 3, claim 4-14, SE 15, ST 16, BHT 17, NM1 18
    EXPECT_EQ(ErrorReport(),
              "\r\n"
              "Segment Number: 18\r\n"
              "Current Loop Level: 2200D\r\n"
              "\r\n"
              "Expected HL or TRN Segment\r\n");
}

TEST_F(RecognitionTest, EntriesOfSeveralFilesAreKept) {
    // Error entries of a run go to one report, also after a fatal error has
    // closed it (several files in one run).
    status::OpenInputText(run, "a.277", File277("005010X212", "NM1*PR*2*P~"));
    // Each file gets its own collector, but both walks share `run` and with it the error report.
    UnitCollector first(run, false);
    // Fatal, so the report is closed at this point and has to be opened again for the next file
    // without losing this entry.
    EXPECT_EQ(status::WalkEnvelopes(run, first), 4);
    // Starts with a TRN instead of an HL, which is allowed after the BHT. The error comes later,
    // where the REF stands in place of the STC.
    status::OpenInputText(run, "b.277", File277("005010X212", "TRN*2*T1~REF*1K*1~"));
    UnitCollector second(run, false);
    EXPECT_EQ(status::WalkEnvelopes(run, second), 2);
    const std::string report = ErrorReport();
    EXPECT_NE(report.find("Expected HL or TRN Segment"), std::string::npos);
    EXPECT_NE(report.find("Expected STC 2000D/E"), std::string::npos);
}

TEST_F(RecognitionTest, AnErrorReportThatCannotBeCreatedSetsTheMessageOnce) {
    // A run of its own, because the working folder is fixed when the run is built. The folder does
    // not exist, so ANSI277.ERR cannot be created in it.
    StatusRun nowhere(dir / "missing-folder");
    status::OpenInputText(nowhere, "in.277", File277("005010X212", "NM1*PR*2*P~"));
    UnitCollector units(nowhere, false);
    // The walk keeps its own result, 4. The failure to create the report shows up in the run's
    // message and exit code instead.
    EXPECT_EQ(status::WalkEnvelopes(nowhere, units), 4);
    EXPECT_EQ(nowhere.PendingMessage, "Cannot Open Error Report File ANSI277.ERR");
    EXPECT_EQ(nowhere.ExitCode, 16);
    EXPECT_TRUE(nowhere.Errors.CreationFailed);
}

TEST_F(RecognitionTest, ServiceLineErrorsAreFatal) {
    // Pretends that a line from an earlier call is still held, so the check below can tell that
    // the failing call has cleared it.
    run.LoopDataStore.SVC_2220D.Elements[0] = "SVC";
    status::OpenInputText(run, "in.277", Isa() + "NM1*X~SE*1~");
    bool found = false;
    // Does by hand what a walk would do first: the header read sets up the input, and ReadSegment
    // makes the NM1 the current segment.
    ASSERT_EQ(status::ReadInterchangeHeader(run, true, found), 0);
    ASSERT_EQ(status::ReadSegment(run), 0);
    run.CurrentLoop = "2200D";
    // The state a recognised subscriber claim leaves behind. With a valid level the NM1 is the
    // only thing wrong in this call.
    run.ResponseLevel = 3;
    auto line = status::RecognizeServiceLine(run);
    EXPECT_EQ(line.Result, status::StructureFailed);
    EXPECT_FALSE(run.LoopDataStore.SVC_2220D.HoldsSegment());

    // The reverse case: the segment is a proper SVC, but level 2 is a provider and cannot have
    // service lines.
    status::OpenInputText(run, "in.277", Isa() + "SVC*HC:1~STC*A~");
    ASSERT_EQ(status::ReadInterchangeHeader(run, true, found), 0);
    ASSERT_EQ(status::ReadSegment(run), 0);
    run.ResponseLevel = 2;
    line = status::RecognizeServiceLine(run);
    EXPECT_EQ(line.Result, status::StructureFailed);
    const std::string report = ErrorReport();
    // This message belongs to the second call and the one below to the first; both entries are in
    // the same report.
    EXPECT_NE(report.find("Expected current level to be 2200D or 2200E\r\n"), std::string::npos);
    EXPECT_NE(report.find("Expected SVC Segment\r\n"), std::string::npos);
}

TEST_F(RecognitionTest, AFileThatEndsWithoutTrailersEndedPrematurely) {
    // No SE, GE or IEA after the last claim: the interchange is still open
    // when the input ends, so the file ended prematurely.
    std::string text = File277("005010X212", kResponseTop + "HL*4*3*22*0~NM1*IL*1*A~TRN*2*T1~STC*A~");
    // Cuts off all the trailers, from SE to the end. The text must contain "SE*9": erase throws
    // when it is given npos.
    text.erase(text.find("SE*9"));
    EXPECT_EQ(Walk(text), 28);
    EXPECT_EQ(run.PendingMessage, "Input file 'in.277' ended prematurely");
    // Broken off inside a claim: the same.
    text = File277("005010X212", kResponseTop + "HL*4*3*22*0~NM1*IL*1*A~");
    text.erase(text.find("SE*9"));
    // Unlike a segment in the wrong place, input that runs out inside a claim is not a structure
    // error, so the result is 28 again and no report is created.
    EXPECT_EQ(Walk(text), 28);
    EXPECT_FALSE(std::filesystem::exists(ErrorFile()));
}

// The public sample files.
struct SampleCase {
    const char* file;
    // One entry per loaded unit, in file order.
    std::vector<int> levels;
    std::vector<std::string> claim_traces;
    // Total over all claims, counted in report mode.
    int service_lines;
};

// Prints the file name on a failure in place of the struct's bytes.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.file; }

class SampleFiles : public RecognitionTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SampleFiles, AreWalkedWithoutStructureErrors) {
    const auto& c = GetParam();
    const auto path = kSamples / c.file;
    REQUIRE_SAMPLE(path);
    // Both modes use the same run one after the other, so nothing left by the first walk may
    // disturb the second.
    for (bool report_mode : {false, true}) {
        status::OpenInput(run, path.string());
        UnitCollector units(run, report_mode);
        EXPECT_EQ(status::WalkEnvelopes(run, units), 0) << run.PendingMessage;
        std::vector<int> levels;
        std::vector<std::string> traces;
        int lines = 0;
        for (const auto& unit : units.Loaded()) {
            levels.push_back(unit.level);
            // The receiver sample has a unit at level 1 and therefore an empty trace list,
            // although its level list is not empty.
            if (unit.level >= 3) traces.push_back(unit.claim_trace);
            lines += unit.lines;
        }
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(traces, c.claim_traces);
        // The mode changes the number of lines and nothing else: levels and traces must be the
        // same both times.
        EXPECT_EQ(lines, report_mode ? c.service_lines : 0);
        EXPECT_EQ(units.transactions, 1);
    }
    EXPECT_FALSE(std::filesystem::exists(ErrorFile()));
}

INSTANTIATE_TEST_SUITE_P(
    Recognition, SampleFiles,
    ::testing::Values(SampleCase{"x093-claim-with-service-line.277", {3}, {"000000001"}, 1},
                      SampleCase{"x212-claim-level-status.277", {3, 3, 4}, {"ABCXYZ1", "ABCXYZ2", "ABCXYC3"}, 1},
                      SampleCase{"x212-receiver-level-status.277", {1}, {}, 0},
                      SampleCase{"x214-claim-accepted.277", {0, 1, 2, 3}, {"5781"}, 0}),
    [](const auto& info) {
        // Test names allow no dots or hyphens, so x214-claim-accepted.277 turns into
        // x214_claim_accepted_277.
        std::string name = info.param.file;
        for (auto& ch : name) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char can have.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(RecognitionTest, SampleValuesReachTheLoopRecords) {
    const auto path = kSamples / "x212-claim-level-status.277";
    REQUIRE_SAMPLE(path);
    status::OpenInput(run, path.string());
    // Report mode, or the 2220D values checked below would not be loaded.
    UnitCollector units(run, true);
    EXPECT_EQ(status::WalkEnvelopes(run, units), 0);
    EXPECT_EQ(run.EnvelopeValues.ISA13, "000000907");
    EXPECT_EQ(run.EnvelopeValues.GS04, "20131031");
    EXPECT_EQ(run.EnvelopeValues.ST02, "0001");
    // Taken from the ISA of the file itself.
    EXPECT_EQ(run.InputDelimiters.RepetitionSeparator, '^');
    // After the walk the last claim (a dependent's) and its line are held.
    EXPECT_EQ(Lookup("2100C", "NM103"), "HOME HOSPITAL PHYSICIANS");
    EXPECT_EQ(Lookup("2100D", "NM103"), "MANN");
    EXPECT_EQ(Lookup("2100E", "NM104"), "JOSEPH");
    // The claim belongs to a dependent, yet its status, references and service line are looked up
    // under 2200D and 2220D. Callers need no separate loop names for dependents' claims.
    EXPECT_EQ(Lookup("2200D", "STC01-3"), "QC");
    EXPECT_EQ(Lookup("2200D", "REF02*EJ"), "MA345678");
    EXPECT_EQ(Lookup("2220D", "SVC01-2"), "99203");
    EXPECT_EQ(Lookup("2220D", "SVC07"), "1.00");
    EXPECT_EQ(Lookup("2220D", "DTP03"), "20050501");
}

}  // namespace
