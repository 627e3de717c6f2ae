#include "status/import_writer.h"

#include "status/run_context.h"

namespace status {

bool LoadImportSpecification(StatusRun& run) {
    run.ImportSpecification.clear();
    return true;
}

int WriteImportFile(StatusRun& /*run*/, std::ostream& /*output*/) { return 0; }

}  // namespace status
