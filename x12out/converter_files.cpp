#include "x12out/converter_files.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <vector>

#include "emc/fatal_error.h"
#include "x12out/input_file.h"

namespace x12out {

using emc::FatalError;

void convert_trans_dat(const std::filesystem::path& working_dir, const StreamConversion& convert) {
    // The claim table reads the lines ahead on a thread of its own: the
    // disk and the conversion overlap.
    InputFile input_file(working_dir / "TRANS.DAT");
    std::istream input(&input_file);
    if (!input_file.is_open()) {
        throw FatalError(emc::exit_code::kInputNotFound,
                         "\n\n Input File not found\n\n Program Terminated\n");
    }
    // Written in large blocks: the stream's own buffer is a few kilobytes.
    std::vector<char> output_buffer(256 * 1024);
    std::ofstream output;
    output.rdbuf()->pubsetbuf(output_buffer.data(), static_cast<std::streamsize>(output_buffer.size()));
    output.open(working_dir / "ANSI837.DAT", std::ios::binary | std::ios::trunc);
    if (!output) {
        throw FatalError(emc::exit_code::kOutputOpenFailed,
                         "\n\n ANSI837.DAT Open Failed\n\n Program Terminated\n");
    }

    convert(input, output);

    output.flush();
    if (!output) {
        throw FatalError(emc::exit_code::kOutputOpenFailed,
                         "\n\n ANSI837.DAT Write Failed\n\n Program Terminated\n");
    }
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
    std::string head(places.codes_offset + 8, '\0');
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
    input.clear();
    input.seekg(0);
    return bytes;
}

}  // namespace x12out
