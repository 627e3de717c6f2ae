// clmprof: converts the professional or dental EMC file TRANS.DAT in the
// working directory into the X12 837 interchange ANSI837.DAT.
#include <filesystem>

#include "emc/emc_spec.h"
#include "platform/clock.h"
#include "x12out/converter_files.h"
#include "prof/driver.h"

int main() {
    return x12out::run_converter([] {
        platform::SystemClock clock;
        auto working_dir = std::filesystem::current_path();
        return prof::convert_professional(working_dir, emc::default_spec_dirs(working_dir), clock);
    });
}
