// SPDX-License-Identifier: Apache-2.0
// Fuzz target: stsrept over an arbitrary 277 file.
//
// Every input goes through the reader, the envelope walk and the loop
// recogniser (with service lines) followed by every loop lookup, and through
// the report (full or errors only) and the import file, all in memory with
// the code tables and ANSI277.IMP loaded once. Then the program itself runs
// on the input written to a file in a private folder, in one of its five
// modes (chosen from the input, so each input always takes the same one):
// the report, the errors-only report, the import file and both listings.
// A failed run must leave exactly its message in the output file: the exit
// code and the message the same writer gives for the same file when called
// in this process. A crash, a sanitizer report, a hang, an undocumented exit
// code, the driver's catch-all ("unexpected exception", unless the input
// holds those words itself) and an exception the listing passed over for one
// file are findings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "fuzz/work_folder.h"
#include "platform/dbf_table.h"
#include "status/constants.h"
#include "status/code_lookup.h"
#include "status/directory_listing.h"
#include "status/driver.h"
#include "status/import_writer.h"
#include "status/loop_recognition.h"
#include "status/report_writer.h"
#include "status/run_context.h"
#include "status/text_forms.h"
#include "status/x12_reader.h"

namespace {

using fuzzing::Check;
using fuzzing::WorkFolder;

namespace fs = std::filesystem;

// Loaded once: the code tables (their lookups are built on first use) and
// the import field specification.
std::unique_ptr<status::CodeTables>& SharedCodeTables() {
    static std::unique_ptr<status::CodeTables> tables;
    return tables;
}
status::TImportSpecification& SharedImportSpecification() {
    static status::TImportSpecification specification;
    return specification;
}

bool IsUnitResult(int rc) {
    return rc == status::UnitLoaded || rc == status::TransactionEnded || rc == status::ResumedAfterError ||
           rc == status::StructureFailed || rc == 20 || rc == 24 || rc == 28;
}

class Walker : public status::EnvelopeVisitor {
public:
    Walker(status::StatusRun& run, bool report_mode) : run_(run), report_mode_(report_mode) {}

    int Units() override {
        for (;;) {
            const auto unit = status::RecognizeUnit(run_, report_mode_);
            Check(IsUnitResult(unit.Result));
            Check(unit.Result == 0 || unit.Result == 1 || !run_.PendingMessage.empty() || unit.Result == 2 ||
                  unit.Result == 4);
            Check(run_.UnitCounters.Units >= 0);
            if (unit.UnitLoaded) LookUpEverything();
            bool follows = unit.ServiceLinesFollow && unit.Result == 0;
            while (follows) {
                const auto line = status::RecognizeServiceLine(run_);
                Check(IsUnitResult(line.Result));
                if (line.Result != 0) return line.Result;
                if (line.LineLoaded) LookUpEverything();
                follows = line.AnotherFollows;
            }
            if (unit.Result != 0) return unit.Result;
        }
    }

private:
    void LookUpEverything() {
        static const char* kLoops[] = {"2100A", "2200A", "2100B", "2200B", "2100C", "2100C_2", "2200C",
                                       "2000D", "2100D", "2000E", "2100E", "2200D", "2220D", ""};
        static const char* kReferences[] = {"NM103", "NM109*PR", "PER04", "TRN02", "DTP03*050", "STC01-2",
                                            "STC10-4", "REF02*1K", "QTY02*90", "AMT02*YU", "SVC01-6", "SVC07",
                                            "DMG02", "X99*1**2", "-", "*", ""};
        for (const char* loop : kLoops) {
            for (const char* reference : kReferences) {
                const std::string value = status::LookupField(run_, loop, reference);
                Check(value.size() <= static_cast<std::size_t>(status::kMaxElementCharacters));
            }
        }
        for (const auto& stc : run_.LoopDataStore.STC_2200D) status::LookupStatusField(run_, stc, "STC01-3");
    }

    status::StatusRun& run_;
    bool report_mode_;
};

// The reader and the recogniser in memory, in both modes.
void WalkInMemory(const std::string& text) {
    for (bool report_mode : {true, false}) {
        status::StatusRun run(WorkFolder() / "memory");
        status::OpenInputText(run, "fuzz.277", text);
        Walker walker(run, report_mode);
        const int rc = status::WalkEnvelopes(run, walker);
        Check(rc == 0 || rc == 12 || IsUnitResult(rc));
        Check(rc == 0 || !run.PendingMessage.empty() || rc == 2 || rc == 4);
        Check(run.CurrentSegment.FieldCount >= 0 && run.CurrentSegment.FieldCount <= status::kSegmentTexts);
        status::CloseInput(run);
    }
}

// The report and the import file in memory, with the shared code tables.
void WriteInMemory(const std::string& text, bool errors_only) {
    for (bool import : {false, true}) {
        status::StatusRun run(WorkFolder() / "memory");
        status::BuildLoopTables(run.LoopDataStore);
        run.CodeTables = std::move(SharedCodeTables());
        run.ImportSpecification = SharedImportSpecification();
        status::OpenInputText(run, "fuzz.277", text);
        std::ostringstream output;
        const int rc = import ? status::WriteImportFile(run, output) : status::WriteStatusReport(run, output, errors_only);
        Check(rc == 0 || rc == 12 || rc == 14 || rc == 16 || rc == 20 || rc == 24 || rc == 28);
        Check(rc == 0 || !run.PendingMessage.empty());
        status::CloseInput(run);
        SharedCodeTables() = std::move(run.CodeTables);
    }
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool UnexpectedException(const std::string& message) {
    return message.find("(unexpected exception)") != std::string::npos;
}

struct Outcome {
    int ExitCode;
    std::string Message;
};

// What the writer of a mode gives for work/in/in.277, called in this
// process as the program calls it: the report (0), the errors-only report
// (1), the import file (2), the listing of the one file (3) or of the
// directory (4).
Outcome ExpectedOutcome(std::size_t mode) {
    status::StatusRun run(WorkFolder() / "work");
    status::BuildLoopTables(run.LoopDataStore);
    Outcome outcome{};
    if (mode >= 3) {
        outcome.ExitCode =
            status::WriteDirectoryListing(run, "in", (WorkFolder() / "listing.txt").string(), mode == 4, {"in.277"});
    } else {
        run.CodeTables = std::move(SharedCodeTables());
        run.ImportSpecification = SharedImportSpecification();
        status::OpenInput(run, "in/in.277");
        std::ostringstream output;
        outcome.ExitCode = mode == 2 ? status::WriteImportFile(run, output)
                                     : status::WriteStatusReport(run, output, mode == 1);
        status::CloseInput(run);
        SharedCodeTables() = std::move(run.CodeTables);
    }
    outcome.Message = run.PendingMessage;
    return outcome;
}

// The program over the input file work/in/in.277 in one of its modes.
void RunProgram(const std::string& text, std::size_t mode) {
    const fs::path work = WorkFolder() / "work";
    {
        std::ofstream input(work / "in" / "in.277", std::ios::binary | std::ios::trunc);
        input.write(text.data(), static_cast<std::streamsize>(text.size()));
        Check(static_cast<bool>(input));
    }
    static const std::set<int> kExitCodes = {0, 12, 14, 16, 20, 24, 28};
    static const std::vector<std::vector<std::string>> kRuns = {{"in/in.277", "out.txt"},
                                                                {"in/in.277", "out.txt", "/ERR_ONLY"},
                                                                {"in/in.277", "out.txt", "/IMPORT"},
                                                                {"in/in.277", "out.txt", "/DIR_ONE"},
                                                                {"in", "out.txt", "/DIR_ALL"}};
    mode %= kRuns.size();
    status::DriverEnvironment environment;
    environment.WorkingDirectory = work;
    environment.SettingsFile = WorkFolder() / "Brellix.conf";
    std::ostringstream messages;
    environment.MessageOutput = &messages;
    const int exit_code = status::RunStsrept(kRuns[mode], environment);
    Check(kExitCodes.count(exit_code) == 1);
    Check(messages.str().empty());
    const std::string output = ReadWhole(work / "out.txt");
    // The catch-all's words are a finding unless the input holds them
    // itself: a report or listing copies names and texts of the 277.
    const bool input_has_words = UnexpectedException(text);
    Check(input_has_words || !UnexpectedException(output));

    // /DIR_ALL lists the other files when one fails: its message is kept
    // only by the run, so the same listing runs here too.
    const Outcome expected = ExpectedOutcome(mode);
    Check(input_has_words || !UnexpectedException(expected.Message));
    Check(exit_code == expected.ExitCode);
    // A failed run leaves its message alone, ending the one line of the output.
    if (exit_code != 0) Check(output == expected.Message + "\r\n");
}

void CreateTable(const fs::path& file, const std::vector<platform::DbfColumn>& columns,
                 const std::vector<std::vector<std::string>>& rows) {
    std::string error;
    Check(platform::DbfTable::Create(file, columns, rows, &error));
}

// Code tables, settings and ANSI277.IMP for the program runs.
void PrepareProgramFolder() {
    const fs::path tables = WorkFolder() / "tables";
    const fs::path work = WorkFolder() / "work";
    fs::create_directories(tables);
    fs::create_directories(work / "in");
    fs::create_directories(WorkFolder() / "memory");
    CreateTable(tables / "RESPCODE.DBF", {{"SRC_TYPE", 'C', 1}, {"SRC_CODE", 'C', 8}, {"SRC_DESC", 'C', 254}},
                {{"C", "A1", "Acknowledgement/Receipt"},
                 {"C", "A3", "Acknowledgement/Returned as unprocessable claim"},
                 {"C", "F2", "Finalized/Denial"},
                 {"S", "20", "Accepted for processing."},
                 {"S", "88", "Entity not eligible for benefits for submitted dates of service."},
                 {"E", "QC", "Patient"},
                 {"L", "HC", "HCPCS Codes"}});
    CreateTable(tables / "HCPCS.DBF", {{"HCPCS_CODE", 'C', 5}, {"HCPCS_DESC", 'C', 254}},
                {{"99213", "Office visit, established patient"}});
    CreateTable(tables / "ICD.DBF", {{"ICD_TYPE", 'C', 1}, {"ICD_CODE", 'C', 7}, {"ICD_DESC", 'C', 254}},
                {{"2", "V700", "Routine general medical examination"}});
    CreateTable(tables / "REVCODE.DBF", {{"REV_CODE", 'C', 4}, {"REV_DESC", 'C', 254}},
                {{"0450", "Emergency room - general"}});
    CreateTable(tables / "MOD.DBF", {{"MOD_CODE", 'C', 2}, {"MOD_DESC", 'C', 254}}, {{"25", "Significant"}});
    std::ofstream(WorkFolder() / "Brellix.conf") << "[General]\nDataDirectory=" << tables.string() << "\n";

    // Import fields from every loop, a comma list and occurrence prefixes.
    auto line = [](const std::string& loops, const std::string& references) {
        return status::PadRight("Field", 49) + status::PadRight(loops, 20) + references + "\r\n";
    };
    const std::string specification =
        "! fuzz\r\n" + line("2100A", "NM103") + line("2100B", "NM109") + line("2100C", "NM103,NM104") +
        line("2100D, 2100E", "NM103, NM104") + line("2200D", "TRN02") + line("2200D", "0_STC01-1") +
        line("2200D", "1_STC01-2") + line("2200D", "REF02*1K") + line("2200D", "DTP03*472") +
        line("2200D", "AMT02*YU") + line("2220D", "SVC01-2") + line("", "9_STC12");
    std::ofstream(work / "ANSI277.IMP", std::ios::binary) << specification;
    Check(status::ParseImportSpecification(specification, SharedImportSpecification()));
    SharedCodeTables() = std::make_unique<status::CodeTables>(tables);
    Check(SharedCodeTables()->OpenStatusTable());
}

}  // namespace

// A small quarantine: freed memory comes back soon instead of every
// execution touching fresh pages (with the default 256 MB most of the time
// went into page faults). Use after free within the last 16 MB of frees is
// still found.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::MakeWorkFolder("stsrept-fuzz");
    PrepareProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A mode that follows from the input: the same input always takes it.
    std::size_t mode = size;
    for (std::size_t i = 0; i < size; i += 61) mode = mode * 31 + data[i];
    WalkInMemory(text);
    WriteInMemory(text, mode % 2 == 0);
    RunProgram(text, mode / 2);
    return 0;
}
