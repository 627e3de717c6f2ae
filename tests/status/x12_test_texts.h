// SPDX-License-Identifier: Apache-2.0
// Small X12 277 texts and a unit-collecting envelope walk for the reader and
// recogniser tests.
#pragma once

#include <string>
#include <vector>

#include "status/loop_recognition.h"
#include "status/run_context.h"
#include "status/x12_reader.h"

namespace statustest {

// A 106-character ISA header with the given delimiters.
inline std::string Isa(char element = '*', char repetition = '^', char component = ':', char terminator = '~',
                       const std::string& version = "00501", const std::string& control = "000000905") {
    const std::string e(1, element);
    std::string isa = "ISA" + e + "00" + e + std::string(10, ' ') + e + "00" + e + std::string(10, ' ') + e + "ZZ" + e +
                      "SUBMITTER      " + e + "ZZ" + e + "RECEIVER       " + e + "240105" + e + "1230" + e +
                      std::string(1, repetition) + e + version + e + control + e + "0" + e + "P" + e +
                      std::string(1, component) + std::string(1, terminator);
    return isa;
}

// A whole file: one interchange, one HN group with the given GS08, one 277
// transaction set holding `body` (the segments after the BHT), standard
// delimiters.
inline std::string File277(const std::string& gs08, const std::string& body, const std::string& bht = "") {
    std::string header_bht = bht;
    if (header_bht.empty()) {
        header_bht = gs08.rfind("005010X214", 0) == 0 ? "BHT*0085*08*1*20240105*1230*TH~"
                                                        : "BHT*0010*08*1*20240105*1230*DG~";
    }
    return Isa() + "GS*HN*SENDER*RECEIVER*20240105*1230*7*X*" + gs08 + "~ST*277*0001~" + header_bht + body +
           "SE*9*0001~GE*1*7~IEA*1*000000905~";
}

// What one RecognizeUnit call gave.
struct UnitSeen {
    int result = 0;
    bool loaded = false;
    int level = -1;
    std::string loop;
    std::string claim_trace;  // TRN02 of 2200D when a claim was loaded
    int lines = 0;            // service lines loaded (report mode)
};

// Walks the envelopes and records every RecognizeUnit call.
class UnitCollector : public status::EnvelopeVisitor {
public:
    UnitCollector(status::StatusRun& run, bool report_mode) : run_(run), report_mode_(report_mode) {}

    int Units() override {
        ++transactions;
        for (;;) {
            const auto unit = status::RecognizeUnit(run_, report_mode_);
            UnitSeen seen;
            seen.result = unit.Result;
            seen.loaded = unit.UnitLoaded;
            seen.level = unit.ResponseLevel;
            seen.loop = run_.CurrentLoop;
            if (unit.UnitLoaded && unit.ResponseLevel >= 3) {
                seen.claim_trace = status::LookupField(run_, "2200D", "TRN02");
            }
            bool follows = unit.ServiceLinesFollow;
            int line_rc = 0;
            while (follows && unit.Result == 0) {
                const auto line = status::RecognizeServiceLine(run_);
                if (line.Result != 0) {
                    line_rc = line.Result;
                    break;
                }
                if (line.LineLoaded) ++seen.lines;
                follows = line.AnotherFollows;
            }
            seen_units.push_back(seen);
            if (line_rc != 0) return line_rc;
            if (unit.Result != 0) return unit.Result;
        }
    }
    void TransactionEnd() override { events.push_back("SE"); }
    void GroupStart(int) override { events.push_back("GS"); }
    void GroupEnd() override { events.push_back("GE"); }
    void InterchangeStart(int) override { events.push_back("ISA"); }
    void InterchangeEnd() override { events.push_back("IEA"); }
    void FileEnd() override { events.push_back("EOF"); }

    std::vector<UnitSeen> seen_units;
    std::vector<std::string> events;
    int transactions = 0;

    // Units that were loaded (result 0).
    std::vector<UnitSeen> Loaded() const {
        std::vector<UnitSeen> loaded;
        for (const auto& unit : seen_units) {
            if (unit.loaded && unit.result == 0) loaded.push_back(unit);
        }
        return loaded;
    }

private:
    status::StatusRun& run_;
    bool report_mode_;
};

}  // namespace statustest
