// SPDX-License-Identifier: Apache-2.0
// Fuzz target: ackrept over an arbitrary acknowledgement file.
//
// Every input goes through the acknowledgement reader into the report (full
// and errors only) and the import file, in memory, both alone and tied back
// to the 837 of the bundled professional example (converted once, at a
// fixed moment); then through the sent-837 index as if it were a sent file,
// every position of every set located. Then the program itself runs on the
// input written to a file in a private folder, in one of its modes (chosen
// from the input). A failure must carry a documented exit code and a
// message, and a failed run must leave exactly its message in the output
// file; a crash, a sanitizer report or a hang is a finding.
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
#include "ack/driver.h"
#include "ack/failure.h"
#include "ack/import_writer.h"
#include "ack/report_writer.h"
#include "ack/run_context.h"
#include "ack/sent_file.h"
#include "platform/clock.h"
#include "prof/driver.h"
#include "status/x12_reader.h"

namespace {

using fuzzing::Check;
using fuzzing::WorkFolder;

namespace fs = std::filesystem;

std::string& SentText() {
    static std::string text;
    return text;
}

const std::set<int> kFailureCodes = {12, 20, 24, 28, 36};

// The report and the import file in memory, with and without the sent file.
void WriteInMemory(const std::string& text, bool errors_only) {
    for (int variant = 0; variant < 4; ++variant) {
        ack::AckRun run(WorkFolder());
        if (variant >= 2) run.Sent = std::make_unique<ack::SentFile>(ack::SentFile::FromText("ANSI837.DAT", SentText()));
        status::OpenInputText(run.Reader, "fuzz.999", text);
        std::ostringstream output;
        try {
            if (variant % 2 == 0) {
                ack::WriteAckReport(run, output, errors_only);
            } else {
                ack::WriteAckImport(run, output);
            }
        } catch (const ack::AckFailure& failure) {
            Check(kFailureCodes.count(failure.code()) == 1);
            Check(failure.what()[0] != '\0');
        }
        status::CloseInput(run.Reader);
    }
}

// The input as a sent 837: its index and every position of every set.
void IndexAsSent(const std::string& text) {
    try {
        const ack::SentFile sent = ack::SentFile::FromText("fuzz.dat", text);
        for (const ack::SentFile::Set& set : sent.Sets()) {
            const int count = static_cast<int>(sent.SegmentCount(set));
            for (int position = 0; position <= count + 1 && position < 400; ++position) {
                const auto place = sent.Locate(set, position);
                Check(place.has_value() == (position >= 1 && position <= count));
                if (!place) continue;
                Check(place->Segment.size() <= text.size());
                Check(sent.ElementOf(place->Segment, position % 12, position % 3).size() <= place->Segment.size());
            }
        }
    } catch (const ack::AckFailure& failure) {
        Check(failure.code() == 32);
    }
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void RunProgram(const std::string& text, std::size_t mode) {
    const fs::path work = WorkFolder();
    {
        std::ofstream input(work / "in.999", std::ios::binary | std::ios::trunc);
        input.write(text.data(), static_cast<std::streamsize>(text.size()));
        Check(static_cast<bool>(input));
    }
    static const std::vector<std::vector<std::string>> kRuns = {
        {"in.999", "out.txt"},
        {"in.999", "out.txt", "/ERR_ONLY", "/SENT:ANSI837.DAT"},
        {"in.999", "out.txt", "/SENT:ANSI837.DAT", "/IMPORT"},
        {"in.999", "out.txt", "/DIR_ONE"}};
    ack::DriverEnvironment environment;
    environment.WorkingDirectory = work;
    std::ostringstream messages;
    environment.MessageOutput = &messages;
    const int exit_code = ack::RunAckrept(kRuns[mode % kRuns.size()], environment);
    Check(exit_code == 0 || kFailureCodes.count(exit_code) == 1);
    Check(messages.str().empty());
    if (exit_code != 0) {
        const std::string output = ReadWhole(work / "out.txt");
        Check(output.size() > 2 && output.compare(output.size() - 2, 2, "\r\n") == 0);
    }
}

}  // namespace

extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::MakeWorkFolder("ackrept-fuzz");

    // The sent file: the professional example converted at a fixed moment.
    std::ifstream trans(fs::path(CLAIMS_SOURCE_DIR) / "examples/professional/TRANS.DAT", std::ios::binary);
    std::ostringstream sent;
    prof::convert_stream(trans, sent, {fs::path(CLAIMS_SOURCE_DIR) / "data"},
                         platform::FixedClock(2026, 2, 16, 9, 30));
    SentText() = sent.str();
    std::ofstream(WorkFolder() / "ANSI837.DAT", std::ios::binary) << SentText();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t mode = size;
    for (std::size_t i = 0; i < size; i += 61) mode = mode * 31 + data[i];
    WriteInMemory(text, mode % 2 == 0);
    IndexAsSent(text);
    RunProgram(text, mode / 2);
    return 0;
}
