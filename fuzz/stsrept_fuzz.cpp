// Fuzz target: stsrept over an arbitrary 277 file.
//
// First the reader, the envelope walk and the loop recogniser (with service
// lines) in memory, followed by every loop lookup; then the program itself as
// a user runs it, on the input written to a file in a private folder: the
// driver with the report, the errors-only report, the import file and both
// listings, code tables, ANSI277.IMP and the error report included. A failed
// run must leave exactly its message in the output file; a crash, a
// sanitizer report, a hang or an undocumented exit code is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/dbf_table.h"
#include "status/constants.h"
#include "status/driver.h"
#include "status/loop_recognition.h"
#include "status/run_context.h"
#include "status/text_forms.h"
#include "status/x12_reader.h"

namespace {

namespace fs = std::filesystem;

fs::path& WorkFolder() {
    static fs::path folder;
    return folder;
}

void RemoveWorkFolder() {
    std::error_code ec;
    if (!WorkFolder().empty()) fs::remove_all(WorkFolder(), ec);
}

void Check(bool condition) {
    if (!condition) std::abort();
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

std::string ReadWhole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The program in every mode over the input file work/in/in.277.
void RunProgram(const std::string& text) {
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
    status::DriverEnvironment environment;
    environment.WorkingDirectory = work;
    environment.SettingsFile = WorkFolder() / "Brellix.conf";
    for (const auto& arguments : kRuns) {
        std::ostringstream messages;
        environment.MessageOutput = &messages;
        const int exit_code = status::RunStsrept(arguments, environment);
        Check(kExitCodes.count(exit_code) == 1);
        Check(messages.str().empty());
        if (exit_code != 0) {
            // The message alone, one line.
            const std::string output = ReadWhole(work / "out.txt");
            Check(output.size() >= 2 && output.compare(output.size() - 2, 2, "\r\n") == 0);
            Check(output.find("\r\n") == output.size() - 2);
        }
    }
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
    std::ofstream(work / "ANSI277.IMP", std::ios::binary)
        << "! fuzz\r\n"
        << line("2100A", "NM103") << line("2100B", "NM109") << line("2100C", "NM103,NM104")
        << line("2100D, 2100E", "NM103, NM104") << line("2200D", "TRN02") << line("2200D", "0_STC01-1")
        << line("2200D", "1_STC01-2") << line("2200D", "REF02*1K") << line("2200D", "DTP03*472")
        << line("2200D", "AMT02*YU") << line("2220D", "SVC01-2") << line("", "9_STC12");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "stsrept-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    WorkFolder() = pattern;
    std::atexit(RemoveWorkFolder);
    PrepareProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    WalkInMemory(text);
    RunProgram(text);
    return 0;
}
