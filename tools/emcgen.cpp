// SPDX-License-Identifier: Apache-2.0
// emcgen SPEC.DAT DESCRIPTION OUT.DAT
//
// Builds an EMC input file (TRANS.DAT) from a readable description, placing
// every value by the record specification file: the professional layout
// ("emcsp301.dat", 15-byte lines) or the institutional one ("emcspc60.dat",
// 13-byte lines), told apart by the first character of the file. The
// description format is explained in emc/record_builder.h, docs/emcsp301.md
// and docs/emcspc60.md. Warnings (values cut to their field, no file trailer
// at the end, ...) go to the standard error stream; the file is written all
// the same.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "emc/emc_spec.h"
#include "emc/fatal_error.h"
#include "emc/record_builder.h"
#include "platform/program_info.h"

namespace {

constexpr platform::ProgramInfo kInfo{
    "emcgen",
    "Usage: emcgen SPEC.DAT DESCRIPTION OUT.DAT\n"
    "       emcgen --help | --version\n"
    "\n"
    "Builds an EMC input file (a TRANS.DAT for clmprof or clminst) from a\n"
    "readable description, placing every value by the record specification.\n"
    "\n"
    "Reads:   SPEC.DAT, the record specification (emcsp301.dat or\n"
    "         emcspc60.dat); DESCRIPTION, the records field by field\n"
    "Writes:  OUT.DAT; warnings on standard error\n"
    "Exit:    0 written, 1 a file cannot be read or written, 2 wrong arguments\n",
    "emcgen"};

constexpr int kUsage = 2;
constexpr int kFailed = 1;

struct ToolError {
    int exit_code;
    std::string message;
};

std::string read_all(const std::string& path, const char* what) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolError{kFailed, std::string("cannot read ") + what + " " + path};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The identifier (first `length` characters) of the last record line.
std::string last_record_id(const std::string& bytes, std::size_t length) {
    std::size_t end = bytes.size();
    while (end > 0 && (bytes[end - 1] == '\n' || bytes[end - 1] == '\r')) --end;
    const std::size_t start = bytes.find_last_of('\n', end == 0 ? 0 : end - 1);
    const std::size_t first = start == std::string::npos ? 0 : start + 1;
    return bytes.substr(first, std::min(length, end - first));
}

int run(int argc, char** argv) {
    if (argc != 4)
        throw ToolError{kUsage, "usage: emcgen <spec.dat> <description> <out TRANS.DAT>"};
    const std::string spec_path = argv[1], description_path = argv[2], out_path = argv[3];

    const std::string spec_bytes = read_all(spec_path, "record specification");
    if (spec_bytes.empty()) throw ToolError{kFailed, "empty record specification " + spec_path};
    const bool institutional = spec_bytes[0] >= '0' && spec_bytes[0] <= '9';
    emc::EmcSpec spec(institutional ? emc::Dialect::Institutional : emc::Dialect::Professional);
    try {
        spec.load_text(spec_bytes);
    } catch (const emc::FatalError& e) {
        // The converter's own message, e.g. an unsupported record type.
        std::string text = e.message();
        while (!text.empty() && text.front() == '\n') text.erase(text.begin());
        throw ToolError{kFailed, spec_path + ": " + text};
    }

    const std::string description = read_all(description_path, "description");
    emc::TransDatFile file;
    try {
        file = emc::build_trans_dat(spec, description);
    } catch (const emc::DescriptionError& e) {
        throw ToolError{kFailed, description_path + ": " + e.what()};
    }
    for (const auto& w : file.warnings)
        std::cerr << "emcgen: warning: " << description_path << ": " << w << '\n';
    // The converters reject a file that does not end on its file trailer.
    const std::string trailer = institutional ? "99" : "ZA0";
    if (last_record_id(file.bytes, trailer.size()) != trailer)
        std::cerr << "emcgen: warning: " << description_path << ": the last record is not the file trailer "
                  << trailer << "; the converter will reject the file\n";

    std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
    if (!out) throw ToolError{kFailed, "cannot write " + out_path};
    out << file.bytes;
    out.flush();
    if (!out) throw ToolError{kFailed, "cannot write " + out_path};
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (platform::AnswerInfoRequest(kInfo, argc, argv, std::cout)) return 0;
    try {
        return run(argc, argv);
    } catch (const ToolError& e) {
        std::cerr << "emcgen: " << e.message << '\n';
        return e.exit_code;
    }
}
