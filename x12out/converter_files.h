// SPDX-License-Identifier: Apache-2.0
// What both converters do around a conversion: TRANS.DAT and ANSI837.DAT in
// the working directory, the header bytes read straight from TRANS.DAT before
// any record layout is known, and the way a fatal error ends the program.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "emc/record_types.h"
#include "x12out/delimiters.h"

namespace x12out {

// The converter's work over its two opened files.
using StreamConversion = std::function<void(std::istream& input, std::ostream& output)>;

// The files a run will read besides TRANS.DAT (its record specification),
// found from the opened TRANS.DAT, which is left at its start.
using RunInputs = std::function<std::vector<std::filesystem::path>(std::istream& input)>;

// Opens working_dir/TRANS.DAT (exit 6 when missing) and working_dir/ANSI837.DAT
// (exit 8), runs `convert` and makes sure everything reached ANSI837.DAT
// (exit 8 "ANSI837.DAT Write Failed" otherwise). A fatal error of the
// conversion leaves what was written in ANSI837.DAT, without trailers.
// Before ANSI837.DAT is emptied, the run takes an exclusive lock on it, so
// that one conversion at a time writes a directory's ANSI837.DAT (a second
// one ends at once with exit 30 and leaves the first alone), and makes sure
// it is none of the run's inputs (TRANS.DAT or one of `inputs`, also through
// a link; exit 8).
void convert_trans_dat(const std::filesystem::path& working_dir, const StreamConversion& convert,
                       const RunInputs& inputs = {});

// A converter's main: runs `convert` and returns its result, or prints a
// fatal error's message on the standard error stream and returns its exit code.
int run_converter(const std::function<int()>& convert);

// Where a dialect's file header keeps what the driver reads before it knows
// the layout: the record identifier at offset 0 (and the message when the
// file does not begin with it), the EMC version and the four delimiter codes.
struct HeaderPlaces {
    std::string identifier;
    const char* not_an_emc_file;
    std::size_t version_offset, version_length;
    std::size_t codes_offset;  // four two-character codes
};

struct HeaderBytes {
    std::string version;
    Delimiters delimiters;
    std::string line;  // the header line itself (line end removed)
};

// Reads the header bytes of TRANS.DAT and goes back to its start. Only the
// header line itself counts: a short first line gives an empty version or
// default delimiters rather than bytes of the next record. Throws
// emc::FatalError (2) when the file does not begin with the identifier.
HeaderBytes read_header_bytes(std::istream& input, const HeaderPlaces& places);

// The record specification file a TRANS.DAT will be converted with, for
// RunInputs: none when the header cannot be read or no file is found.
std::vector<std::filesystem::path> spec_file_of(std::istream& input, const HeaderPlaces& places,
                                                emc::Dialect dialect,
                                                const std::vector<std::filesystem::path>& spec_dirs);

// Throws emc::FatalError (28) unless the delimiters can delimit an
// interchange: the element separator, component separator and segment
// terminator (with_repetition: and the repetition separator) are distinct
// and none is a letter, a digit or a blank.
void require_usable_delimiters(const Delimiters& delimiters, bool with_repetition);

}  // namespace x12out
