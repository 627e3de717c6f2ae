// SPDX-License-Identifier: Apache-2.0
// The output file of a run (report, import file or listing): which old file
// may be removed before the run, checked writing, and the exit-time message.
//
// An old output is removed only when it is a regular file: a device or a
// FIFO named as output is opened and written like a file, never deleted. An
// output that names the input itself is refused before anything is touched.
// Every write is checked: a full disk or an I/O error ends the run instead of
// leaving a cut output behind a successful exit.
#pragma once

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace status {

// A write to the output file failed.
class OutputWriteError : public std::runtime_error {
public:
    OutputWriteError() : std::runtime_error("output write failed") {}
};

// Whether `path` names an existing file that is not a directory, or an
// existing directory (a path that cannot be looked at names neither).
bool IsExistingFile(const std::filesystem::path& path);
bool IsExistingDirectory(const std::filesystem::path& path);

// True when `output` names the existing file or directory `input` (the same
// file under another spelling or through a link included).
bool NamesTheInput(const std::filesystem::path& output, const std::filesystem::path& input);

// True when `output` names the file `file` of the working directory, whether
// that exists or not (the same file under another spelling or through a link
// included).
bool NamesTheFile(const std::filesystem::path& output, const std::filesystem::path& file);

// True when `output` would be an entry of the existing directory `directory`.
bool IsInDirectory(const std::filesystem::path& output, const std::filesystem::path& directory);

// One run per output file: an advisory lock (flock) on "<output>.lock" in the
// output's folder, held from before the old output is removed until the
// exit-time message has been written. The lock file is removed when the lock
// is let go; a run that finds it held does not wait.
class OutputLock {
public:
    enum class Outcome {
        kLocked,       // this run holds the lock
        kHeld,         // another run holds it
        kUnavailable,  // no lock file can be made there (a read-only folder, a device's folder): run without
    };

    OutputLock() = default;
    ~OutputLock();
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

    Outcome Acquire(const std::filesystem::path& output);
    // Removes the lock file and lets the lock go (also done on destruction).
    void Release();

private:
    int fd_ = -1;
    std::filesystem::path file_;
};

// Removes an old file before the run: a regular file, or a link to one (or a
// link to nothing), loses its directory entry; anything else is left alone.
// A failure is not reported.
void RemoveOldFile(const std::filesystem::path& path);

// The message of a run whose output file could not be written.
std::string UnwritableOutputMessage(const std::string& output_name);

// Writes `text` to the output and flushes it; throws OutputWriteError when
// that fails.
void WriteOutput(std::ostream& output, std::string_view text);

// Replaces the content of `path` by `text`, as the exit-time message does.
// Never waits: a FIFO without a reader counts as a failure. False when the
// file cannot be opened or written.
bool ReplaceFileContent(const std::filesystem::path& path, std::string_view text);

}  // namespace status
