// SPDX-License-Identifier: Apache-2.0
// The private folder a fuzz target writes its files in (made once, removed at
// exit), and the check that turns a broken invariant into a crash the
// fuzzer reports.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzzing {

inline std::filesystem::path& WorkFolder() {
    static std::filesystem::path folder;
    return folder;
}

inline void RemoveWorkFolder() {
    std::error_code ec;
    if (!WorkFolder().empty()) std::filesystem::remove_all(WorkFolder(), ec);
}

// Makes WorkFolder(), named after `name`: in memory when there is a
// /dev/shm (every run replaces files, and on a disk file system each
// replacement is flushed), else in the temporary directory.
inline void MakeWorkFolder(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
    std::string pattern = (base / (name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    WorkFolder() = pattern;
    std::atexit(RemoveWorkFolder);
}

inline void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace fuzzing
