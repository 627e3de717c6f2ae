#include "inst/claim_providers.h"

#include "inst/run_context.h"
#include "x12out/claim_segments.h"

namespace inst {

bool NM1_PROVIDER(InstRun& run, const std::string& entity_code, const std::string& entity_type,
                  const std::string& last_name, const std::string& first_name, const std::string& middle_name,
                  const std::string& suffix, const std::string& qualifier, const std::string& identifier) {
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add(entity_code);
    seg.add(entity_type);
    x12out::add_cut_and_trim(run, last_name, x12out::version_width(run, 35, 60));
    x12out::add_cut_and_trim(run, first_name, x12out::version_width(run, 25, 35));
    seg.addf("%.25s", middle_name.c_str());
    seg.add("");
    seg.addf("%.10s", suffix.c_str());
    seg.add(qualifier);
    seg.addf("%.80s", identifier.c_str());
    return seg.emit_segment(1, 10);
}

bool NM1_SERVICE_FACILITY(InstRun& /*run*/) { return false; }

void N3_SERVICE_FACILITY(InstRun& /*run*/) { }

void N4_SERVICE_FACILITY(InstRun& /*run*/) { }

void REF_SERVICE_FACILITY(InstRun& /*run*/) { }


}  // namespace inst
