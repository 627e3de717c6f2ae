// Fuzz target: the X12 277 reader, the envelope walk and the loop recogniser
// (with service lines), then every loop lookup, over arbitrary input. Error
// entries go to ANSI277.ERR in a private temporary folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "status/constants.h"
#include "status/loop_recognition.h"
#include "status/run_context.h"
#include "status/x12_reader.h"

namespace {

// The path lives in a function-local static handed out by reference: LLVMFuzzerInitialize assigns
// it once and each execution reads it. Until then it is empty.
std::filesystem::path& WorkFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Runs at process exit. The error_code overload keeps a failed removal from throwing there, and an
// empty path is skipped.
void RemoveWorkFolder() {
    std::error_code ec;
    if (!WorkFolder().empty()) std::filesystem::remove_all(WorkFolder(), ec);
}

bool IsUnitResult(int rc) {
    return rc == status::UnitLoaded || rc == status::TransactionEnded || rc == status::ResumedAfterError ||
           rc == status::StructureFailed || rc == 20 || rc == 24 || rc == 28;
}

// Aborts instead of using assert, so the check also holds in builds with NDEBUG and libFuzzer
// records the input as a crash.
void Check(bool condition) {
    if (!condition) std::abort();
}

class Walker : public status::EnvelopeVisitor {
public:
    Walker(status::StatusRun& run, bool report_mode) : run_(run), report_mode_(report_mode) {}

    // Reads units until one gives a result other than 0 and returns that result. A service line
    // with such a result ends the loop at once, before its own lookups.
    int Units() override {
        for (;;) {
            const auto unit = status::RecognizeUnit(run_, report_mode_);
            Check(IsUnitResult(unit.Result));
            // Results 0, 1, 2 and 4 may come without a message; any other result must have left
            // one in PendingMessage.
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
    // Tries all 14 loops with all 17 references, 238 lookups, including pairs that do not belong
    // together and malformed references such as "*". Whatever the pair, the value must keep within
    // the element limit.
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
        // The returned text is ignored; this call is only there to expose crashes and sanitizer
        // reports.
        for (const auto& stc : run_.LoopDataStore.STC_2200D) status::LookupStatusField(run_, stc, "STC01-3");
    }

    status::StatusRun& run_;
    bool report_mode_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "stsrept-fuzz-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable string,
    // which then holds the real folder name.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    WorkFolder() = pattern;
    // Registered after WorkFolder() was first called, so the handler runs before the static path
    // is destroyed.
    std::atexit(RemoveWorkFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool report_mode : {true, false}) {
        // Each mode gets a fresh run, so no state passes from the first walk to the second. The
        // run is declared before the walker, which holds a reference to it.
        status::StatusRun run(WorkFolder());
        status::OpenInputText(run, "fuzz.277", text);
        Walker walker(run, report_mode);
        const int rc = status::WalkEnvelopes(run, walker);
        Check(rc == 0 || rc == 12 || IsUnitResult(rc));
        // Stricter than the check in Units(): a walk that ends with 1 must have a message, only 2
        // and 4 may lack one.
        Check(rc == 0 || !run.PendingMessage.empty() || rc == 2 || rc == 4);
        Check(run.CurrentSegment.FieldCount >= 0 && run.CurrentSegment.FieldCount <= status::kSegmentTexts);
        status::CloseInput(run);
    }
    return 0;
}
