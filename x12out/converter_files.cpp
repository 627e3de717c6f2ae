// SPDX-License-Identifier: Apache-2.0
#include "x12out/converter_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <fstream>
#include <vector>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "emc/emc_spec.h"
#include "emc/fatal_error.h"
#include "x12out/input_file.h"

namespace x12out {

using emc::FatalError;

namespace {

// An open descriptor, closed (and its lock released) when the run ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool same_file(const struct stat& output, const std::filesystem::path& path) {
    struct stat other {};
    return ::stat(path.c_str(), &other) == 0 && other.st_dev == output.st_dev && other.st_ino == output.st_ino;
}

}  // namespace

void convert_trans_dat(const std::filesystem::path& working_dir, const StreamConversion& convert,
                       const RunInputs& inputs) {
    // The claim table reads the lines ahead on a thread of its own: the
    // disk and the conversion overlap.
    const std::filesystem::path input_path = working_dir / "TRANS.DAT";
    InputFile input_file(input_path);
    std::istream input(&input_file);
    if (!input_file.is_open()) {
        throw FatalError(emc::exit_code::kInputNotFound,
                         "\n\n Input File not found\n\n Program Terminated\n");
    }
    const FatalError open_failed(emc::exit_code::kOutputOpenFailed,
                                 "\n\n ANSI837.DAT Open Failed\n\n Program Terminated\n");
    // ANSI837.DAT is claimed before it is emptied: opened without truncating
    // it, locked, and compared with the run's inputs.
    const std::filesystem::path output_path = working_dir / "ANSI837.DAT";
    Descriptor claim(::open(output_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (claim.get() < 0) throw open_failed;
    // A file system without locks (rare) leaves the run unguarded rather
    // than stopping it.
    if (::flock(claim.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        throw FatalError(emc::exit_code::kConversionRunning,
                         "\n\n ANSI837.DAT In Use by Another Conversion in This Directory\n\n Program Terminated\n");
    }
    struct stat output_stat {};
    if (::fstat(claim.get(), &output_stat) != 0) throw open_failed;
    std::vector<std::filesystem::path> read_by_run{input_path};
    if (inputs) {
        for (auto& path : inputs(input)) read_by_run.push_back(path);
    }
    for (const auto& path : read_by_run) {
        if (same_file(output_stat, path)) {
            throw FatalError(emc::exit_code::kOutputOpenFailed,
                             "\n\n ANSI837.DAT Is an Input of This Run (" + path.filename().string() +
                                 "): Not Overwritten\n\n Program Terminated\n");
        }
    }

    // Written in large blocks: the stream's own buffer is a few kilobytes.
    std::vector<char> output_buffer(256 * 1024);
    std::ofstream output;
    output.rdbuf()->pubsetbuf(output_buffer.data(), static_cast<std::streamsize>(output_buffer.size()));
    output.open(output_path, std::ios::binary | std::ios::trunc);
    if (!output) throw open_failed;

    convert(input, output);

    output.flush();
    if (!output) {
        throw FatalError(emc::exit_code::kOutputOpenFailed,
                         "\n\n ANSI837.DAT Write Failed\n\n Program Terminated\n");
    }
}

std::vector<std::filesystem::path> spec_file_of(std::istream& input, const HeaderPlaces& places,
                                                emc::Dialect dialect,
                                                const std::vector<std::filesystem::path>& spec_dirs) {
    std::vector<std::filesystem::path> files;
    try {
        const HeaderBytes header = read_header_bytes(input, places);
        auto found = emc::locate_spec_file(emc::spec_file_name(dialect, header.version), spec_dirs);
        if (!found.empty()) files.push_back(found);
    } catch (const FatalError&) {
        // Not an EMC file: the conversion reports it.
    }
    input.clear();
    input.seekg(0);
    return files;
}

int run_converter(const std::function<int()>& convert) {
    try {
        return convert();
    } catch (const emc::FatalError& failure) {
        std::fputs(failure.what(), stderr);
        std::fflush(stderr);
        return failure.exit_code();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "\n\n %s\n\n Program Terminated\n", failure.what());
        return 1;
    }
}

HeaderBytes read_header_bytes(std::istream& input, const HeaderPlaces& places) {
    // The whole header line: the longest record line and its line end.
    std::string head(std::max<std::size_t>(places.codes_offset + 8, 1000), '\0');
    input.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(input.gcount()));
    if (head.compare(0, places.identifier.size(), places.identifier) != 0) {
        throw FatalError(emc::exit_code::kInvalidInput, places.not_an_emc_file);
    }
    head.resize(std::min(head.size(), head.find_first_of("\r\n")));
    HeaderBytes bytes;
    if (head.size() > places.version_offset) {
        bytes.version = head.substr(places.version_offset, places.version_length);
    }
    bytes.delimiters = read_delimiters(head.size() > places.codes_offset ? head.substr(places.codes_offset, 8) : "");
    bytes.line = head;
    input.clear();
    input.seekg(0);
    return bytes;
}

void require_usable_delimiters(const Delimiters& delimiters, bool with_repetition) {
    struct Named {
        char c;
        const char* name;
    };
    const Named all[] = {{delimiters.element, "Element Separator"},
                         {delimiters.component, "Component Separator"},
                         {delimiters.terminator, "Segment Terminator"},
                         {delimiters.repetition, "Repetition Separator"}};
    const std::size_t count = with_repetition ? 4 : 3;
    auto fail = [](const std::string& what) {
        throw FatalError(emc::exit_code::kUnusableDelimiters,
                         "\n\n Unusable Delimiters in the File Header: " + what + "\n\n Program Terminated\n");
    };
    for (std::size_t i = 0; i < count; ++i) {
        const auto u = static_cast<unsigned char>(all[i].c);
        if (std::isalnum(u) || u == ' ')
            fail(std::string(all[i].name) + " Is a Letter, a Digit or a Blank");
        // The writers put these into values of their own (RD8 date ranges,
        // amounts with a decimal point or a sign), where no blanking of the
        // input can keep them out.
        if (u == '-' || u == '.')
            fail(std::string(all[i].name) + " Is a Hyphen or a Period (Used in Dates and Amounts)");
        for (std::size_t j = 0; j < i; ++j)
            if (all[j].c == all[i].c) fail(std::string(all[j].name) + " and " + all[i].name + " Are the Same");
    }
}

}  // namespace x12out
