// SPDX-License-Identifier: Apache-2.0
// Helpers for tests that work with files: a private temporary directory and
// whole-file reading, so end-to-end tests can compare complete outputs.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A fresh directory under the system temp dir, removed with everything in it
// when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The whole content of a file as bytes; throws std::runtime_error when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// Writes bytes to a file, replacing it.
void write_file(const std::filesystem::path& path, const std::string& bytes);

// Runs a shell command line with the given working directory and returns its
// exit code (the child's exit status, or -1 when it did not exit normally).
int run_in(const std::filesystem::path& dir, const std::string& command);

}  // namespace testsupport
