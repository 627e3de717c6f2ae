// SPDX-License-Identifier: Apache-2.0
#include "status/run_context.h"

namespace status {

// Sets up and ends the state of a run, closing its input and error report on destruction, and
// resolves relative paths against WorkingDirectory.
StatusRun::StatusRun(std::filesystem::path working_directory) : WorkingDirectory(std::move(working_directory)) {}

StatusRun::~StatusRun() {
    CloseInput(*this);
    CloseErrorReport(*this);
}

std::filesystem::path StatusRun::Resolve(const std::filesystem::path& path) const {
    if (path.empty() || path.is_absolute() || WorkingDirectory.empty()) return path;
    return WorkingDirectory / path;
}

}  // namespace status
