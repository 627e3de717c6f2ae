// SPDX-License-Identifier: Apache-2.0
// clminst: converts the institutional EMC file TRANS.DAT in the
// working directory into the X12 837 interchange ANSI837.DAT.
#include <filesystem>
#include <iostream>

#include "emc/emc_spec.h"
#include "platform/clock.h"
#include "platform/program_info.h"
#include "x12out/converter_files.h"
#include "inst/driver.h"

namespace {

// Answers a help or version request from the text below, or else runs one conversion in the
// current directory. The conversion is handed to run_converter as a callable, and what that
// returns becomes the exit code of the process.
constexpr platform::ProgramInfo kInfo{
    "clminst",
    "Usage: clminst\n"
    "       clminst --help | --version\n"
    "\n"
    "Converts the institutional EMC file TRANS.DAT (UB-92 records 01 ... 99)\n"
    "in the working directory into an X12 837 Institutional interchange. Takes\n"
    "no arguments and no settings; prints nothing on success, one message on\n"
    "standard error and a non-zero exit code on failure.\n"
    "\n"
    "Reads:   TRANS.DAT in the working directory\n"
    "         emcspc<version>.dat, the record specification: from the working\n"
    "         directory, else ../share/emc-claims/ beside the program, else the\n"
    "         installed data directory\n"
    "Writes:  ANSI837.DAT in the working directory\n",
    "clminst"};

}  // namespace

int main(int argc, char** argv) {
    // Checked first, so help and version work in a directory that has no input file.
    if (platform::AnswerInfoRequest(kInfo, argc, argv, std::cout)) return 0;
    return x12out::run_converter([] {
        platform::SystemClock clock;
        // Resolved inside the callable because current_path throws when it fails, and the
        // exception then arises within run_converter. The same path serves for the data files and
        // as the base of the specification search.
        auto working_dir = std::filesystem::current_path();
        return inst::convert_institutional(working_dir, emc::default_spec_dirs(working_dir), clock);
    });
}
