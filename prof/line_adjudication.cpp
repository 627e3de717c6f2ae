#include "prof/line_adjudication.h"

#include "prof/run_context.h"

namespace prof {

void SVD_2430(ProfRun&) { }
void LQ_2440(ProfRun&) { }
void FRM_2440(ProfRun&) { }

}  // namespace prof
