// SPDX-License-Identifier: Apache-2.0
#include "platform/executable.h"

#include <system_error>

namespace platform {

// Reads Linux's link to the running program; an error or a path that is not absolute gives an
// empty result.
std::filesystem::path RunningExecutable() {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !path.is_absolute()) return {};
    return path;
}

}  // namespace platform
