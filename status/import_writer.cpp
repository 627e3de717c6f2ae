// SPDX-License-Identifier: Apache-2.0
#include "status/import_writer.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

#include "status/constants.h"
#include "status/error_report.h"
#include "status/loop_recognition.h"
#include "status/loop_records.h"
#include "status/output_file.h"
#include "status/run_context.h"
#include "status/x12_reader.h"

namespace status {

namespace {

// Fixed columns of a data line (0-based offsets and lengths).
constexpr std::size_t kCaptionOffset = 0;
// Each offset is the sum of the offset and length before it (0 + 49 = 49, 49 + 20 = 69), so the
// columns adjoin without gaps. Changing one length means moving every later offset.
constexpr std::size_t kCaptionLength = 49;
constexpr std::size_t kLoopsOffset = 49;
constexpr std::size_t kLoopsLength = 20;
constexpr std::size_t kReferencesOffset = 69;
constexpr std::size_t kReferencesLength = 50;

// A line may end before a column starts. substr throws when the offset lies beyond the end, so
// such a column yields an empty string, and a column the line only partly fills is cut at the
// line's end.
std::string Columns(const std::string& line, std::size_t offset, std::size_t length) {
    return offset < line.size() ? line.substr(offset, length) : std::string();
}

// The decimal value of an occurrence prefix (blanks around it allowed, an
// optional sign); false when it is not a number of 32 bits.
bool ParseIndex(std::string_view text, std::int32_t& value) {
    const std::string trimmed = TrimBlanks(text);
    std::size_t position = 0;
    bool negative = false;
    if (position < trimmed.size() && (trimmed[position] == '+' || trimmed[position] == '-')) {
        negative = trimmed[position] == '-';
        ++position;
    }
    // Empty text or a lone sign has no digits and is refused, so a reference starting with "_"
    // makes the whole specification fail.
    if (position == trimmed.size()) return false;
    std::int64_t number = 0;
    for (; position < trimmed.size(); ++position) {
        const char c = trimmed[position];
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
        // Checked at each digit so that a long digit string cannot overflow the 64-bit number. The
        // limit is one above the maximum because -2147483648 is valid; an unsigned 2147483648
        // passes here and is refused by the range check below.
        if (number > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return false;
    }
    if (negative) number = -number;
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
}

// Parts of a comma list, each trimmed.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        // At least one part always results: empty text gives one empty part, and "A,,B" gives
        // three parts with the middle one empty.
        const auto comma = text.find(',', start);
        parts.push_back(TrimBlanks(std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos
                                                                                                    : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// WalkStatusEnvelopes drives this visitor, and Units handles the units of a transaction set,
// turning qualifying ones into lines. The run and the output are held by reference and must
// outlive the object.
class ImportWriter : public EnvelopeVisitor {
public:
    ImportWriter(StatusRun& run, std::ostream& output) : run_(run), output_(output) {}

    int Units() override {
        int rc = UnitLoaded;
        while (rc == UnitLoaded) {
            const UnitRecognition unit = RecognizeUnit(run_, false);
            rc = unit.Result;
            // The line is written before the next RecognizeUnit call, while the loop records still
            // hold this claim. A loaded unit that fails one of the other tests is skipped without
            // ending the loop.
            if (rc == UnitLoaded && unit.UnitLoaded && run_.TransactionKind == transaction_kind::kStatusResponse &&
                unit.ResponseLevel >= response_level::kSubscriberClaim) {
                WriteLine();
            }
        }
        if (rc == TransactionEnded) return TransactionEnded;

        // Codes other than the two structure failures are returned unchanged, and no message is
        // set for them here.
        int result = rc;
        if (rc == ResumedAfterError || rc == StructureFailed) {
            const bool recovered = rc == ResumedAfterError;
            SetPendingMessage(run_, "Input file '" + run_.Input.Name + " is not a valid " +
                                        (recovered ? "ANSI-277 file (response load failed - recovery attempted). "
                                                   : "ANSI-277 file (response load failed). ") +
                                        "See " + kErrorReportFileName + " file for " +
                                        "additional error information.");
            result = recovered ? exit_code::kRecoveryAttempted : exit_code::kInvalidInput;
        }
        // The notice follows the lines already written, whichever code ended the loop.
        Write(std::string("\r\n\r\n  CRITICAL FILE STRUCTURE ERROR - PROCESSING ENDING PREMATURELY\r\n") +
              "  See Error Report File " + kErrorReportFileName + " For More Information\r\n");
        return result;
    }

private:
    // Throws OutputWriteError when the output cannot take the text.
    void Write(std::string_view text) { WriteOutput(output_, text); }

    void WriteLine() {
        const EnvelopeValues& env = run_.EnvelopeValues;
        std::string line;
        // An empty value still gets its "|", so these five fields keep their positions and the
        // first specification entry is always field six.
        for (const std::string* value : {&env.GS04, &env.GS05, &env.ISA13, &env.GS06, &env.ST02}) {
            line += DelimitedValue(*value) + "|";
        }
        for (const TImportFieldsTableEntry& entry : run_.ImportSpecification) {
            line += DelimitedValue(ResolveImportValue(run_, entry)) + "|";
        }
        line += "\r\n";
        Write(line);
    }

    StatusRun& run_;
    std::ostream& output_;
};

}  // namespace

std::string DelimitedValue(std::string value) {
    for (char& c : value) {
        if (c == '|') c = ' ';
    }
    return value;
}

// On false the specification keeps the entries parsed before the bad line, so callers must discard
// it.
bool ParseImportSpecification(const std::string& text, TImportSpecification& specification) {
    specification.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Dropping the CR lets an empty line of a CR LF file count as empty and keeps the CR out
        // of the last column.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '!') continue;

        TImportFieldsTableEntry entry;
        entry.Caption = Columns(line, kCaptionOffset, kCaptionLength);
        entry.Loops = Columns(line, kLoopsOffset, kLoopsLength);
        const std::string references = Columns(line, kReferencesOffset, kReferencesLength);
        // Only the first underscore splits: "1_STC01-2" gives StatusIndex 1 and References
        // "STC01-2". Without one, -1 marks an entry that selects no occurrence.
        if (const auto underscore = references.find('_'); underscore != std::string::npos) {
            if (!ParseIndex(std::string_view(references).substr(0, underscore), entry.StatusIndex)) return false;
            entry.References = references.substr(underscore + 1);
        } else {
            entry.StatusIndex = -1;
            entry.References = references;
        }
        specification.push_back(std::move(entry));
    }
    return true;
}

bool LoadImportSpecification(StatusRun& run) {
    run.ImportSpecification.clear();
    const std::filesystem::path path = run.Resolve(kImportSpecificationFileName);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) return false;
    std::ostringstream content;
    // An empty file sets the fail bit on the string stream, not on the file, so it loads as an
    // empty specification.
    content << file.rdbuf();
    if (file.bad()) return false;
    // Parsing into a local leaves the run's specification empty, not half filled, when a line is
    // refused.
    TImportSpecification specification;
    if (!ParseImportSpecification(content.str(), specification)) return false;
    run.ImportSpecification = std::move(specification);
    return true;
}

std::string ResolveImportValue(const StatusRun& run, const TImportFieldsTableEntry& entry) {
    const std::string loops = TrimBlanks(entry.Loops);
    const std::string references = TrimBlanks(entry.References);

    // Loops are alternatives and references are joined: for each loop in turn the values are
    // strung together with blanks, and the first loop giving any text wins. If "2100A" yields
    // nothing and "2100B" yields "DOE" and "JOHN", the result is "DOE JOHN". Trimming after each
    // step leaves no stray blank for a missing value.
    if (loops.find(',') != std::string::npos || references.find(',') != std::string::npos) {
        const auto reference_list = SplitList(references);
        for (const std::string& loop : SplitList(loops)) {
            std::string value;
            for (const std::string& reference : reference_list) {
                value = TrimBlanks(value + " " + LookupField(run, loop, reference));
            }
            if (!value.empty()) return value;
        }
        return {};
    }
    if (entry.StatusIndex < 0) return LookupField(run, loops, references);
    // The billing product reads the import file by fixed fields: occurrences
    // are those of the first ten STC records, as they always were.
    if (entry.StatusIndex >= kStatusRecordsPerLevel) return {};
    // The checks above keep the index between 0 and kStatusRecordsPerLevel - 1. Index 1 reads the
    // second STC record of the 2200D loop, whatever loop label the entry carries.
    return LookupStatusField(run, run.LoopDataStore.STC_2200D[static_cast<std::size_t>(entry.StatusIndex)],
                             references);
}

// The specification must already be loaded into the run. An OutputWriteError is not caught here;
// RunWriter turns it into the exit code and message.
int WriteImportFile(StatusRun& run, std::ostream& output) {
    ImportWriter writer(run, output);
    return WalkStatusEnvelopes(run, writer);
}

}  // namespace status
