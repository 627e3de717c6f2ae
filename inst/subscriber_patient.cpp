#include "inst/subscriber_patient.h"

#include "inst/run_context.h"

namespace inst {

void HL_2000B(InstRun& /*run*/) { }

void SBR_2000B(InstRun& /*run*/) { }

void NM1_2010BA(InstRun& /*run*/) { }

void N3_2010BA(InstRun& /*run*/) { }

void N4_2010BA(InstRun& /*run*/) { }

void DMG_2010BA(InstRun& /*run*/) { }

void REF_2010BA(InstRun& /*run*/) { }

void REF_2010BA_CA_Y4(InstRun& /*run*/) { }

void NM1_2010BB(InstRun& /*run*/) { }

void N3_2010BB(InstRun& /*run*/) { }

void N4_2010BB(InstRun& /*run*/) { }

void HL_2000C(InstRun& /*run*/) { }

void PAT_2000C(InstRun& /*run*/) { }

void NM1_2010CA(InstRun& /*run*/) { }

void N3_2010CA(InstRun& /*run*/) { }

void N4_2010CA(InstRun& /*run*/) { }

void DMG_2010CA(InstRun& /*run*/) { }


}  // namespace inst
