// SPDX-License-Identifier: Apache-2.0
// clmprof: converts the professional or dental EMC file TRANS.DAT in the
// working directory into the X12 837 interchange ANSI837.DAT.
#include <filesystem>
#include <iostream>

#include "emc/emc_spec.h"
#include "platform/clock.h"
#include "platform/program_info.h"
#include "x12out/converter_files.h"
#include "prof/driver.h"

namespace {

// Defines the program's help and version data and its entry point, which hands the conversion to a
// shared runner. Requests for information are answered first; otherwise the runner gets a callback
// that does all the work, so the file holds no conversion logic of its own.
constexpr platform::ProgramInfo kInfo{
    "clmprof",
    "Usage: clmprof\n"
    "       clmprof --help | --version\n"
    "\n"
    "Converts the professional or dental EMC file TRANS.DAT (NSF records AA0\n"
    "... ZA0) in the working directory into an X12 837 Professional or Dental\n"
    "interchange. Takes no arguments and no settings; prints nothing on\n"
    "success, one message on standard error and a non-zero exit code on\n"
    "failure.\n"
    "\n"
    "Reads:   TRANS.DAT in the working directory\n"
    "         emcsp<version>.dat, the record specification: from the working\n"
    "         directory, else ../share/emc-claims/ beside the program, else the\n"
    "         installed data directory\n"
    "Writes:  ANSI837.DAT in the working directory\n",
    "clmprof"};

}  // namespace

int main(int argc, char** argv) {
    // An answered request ends the run with exit code 0 before the callback exists, so neither the
    // working directory nor the clock is consulted.
    if (platform::AnswerInfoRequest(kInfo, argc, argv, std::cout)) return 0;
    return x12out::run_converter([] {
        platform::SystemClock clock;
        auto working_dir = std::filesystem::current_path();
        // The same working_dir value serves the conversion and the specification search, so both
        // start from one directory.
        return prof::convert_professional(working_dir, emc::default_spec_dirs(working_dir), clock);
    });
}
