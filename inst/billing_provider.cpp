#include "inst/billing_provider.h"

#include "inst/run_context.h"

namespace inst {

void HL_2000A(InstRun& /*run*/) { }

void PRV_PROVIDER(InstRun& run, const std::string& provider_code, const std::string& qualifier,
                  const std::string& taxonomy) {
    if (taxonomy.empty()) return;
    auto& seg = run.seg;
    seg.add("PRV");
    seg.add(provider_code);
    seg.add(qualifier);
    seg.add(taxonomy);
    seg.emit_segment(1, 0);
}

void NM1_2010AA(InstRun& /*run*/) { }

void N3_2010AA(InstRun& /*run*/) { }

void N4_2010AA(InstRun& /*run*/) { }

void REF_2010AA(InstRun& /*run*/, const std::string& /*qualifier*/, int /*field_number*/) { }

void PER_2010AA(InstRun& /*run*/) { }

bool NM1_2010AB(InstRun& /*run*/) { return false; }

void N3_2010AB(InstRun& /*run*/) { }

void N4_2010AB(InstRun& /*run*/) { }

void REF_2010AB(InstRun& /*run*/) { }


}  // namespace inst
