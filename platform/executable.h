// SPDX-License-Identifier: Apache-2.0
// Where the running program lies, the stand-in for asking the system for the
// module file name: lets a program find the files installed beside it.
#pragma once

#include <filesystem>

namespace platform {

// Absolute path of the running program's file with symbolic links resolved
// (a program started through a link in another bin/ is found where it really
// lies); empty when the system cannot tell.
std::filesystem::path RunningExecutable();

}  // namespace platform
