// clminst: converts the institutional EMC file TRANS.DAT in the
// working directory into the X12 837 interchange ANSI837.DAT.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "emc/emc_spec.h"
#include "emc/fatal_error.h"
#include "platform/clock.h"
#include "inst/driver.h"

int main() {
    try {
        platform::SystemClock clock;
        auto working_dir = std::filesystem::current_path();
        return inst::convert_institutional(working_dir, emc::default_spec_dirs(working_dir), clock);
    } catch (const emc::FatalError& failure) {
        std::fputs(failure.what(), stderr);
        std::fflush(stderr);
        return failure.exit_code();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "\n\n %s\n\n Program Terminated\n", failure.what());
        return 1;
    }
}
