// SPDX-License-Identifier: Apache-2.0
#include "status/output_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace status {

namespace fs = std::filesystem;

// Decides how an output path relates to other files, keeps two runs off one output, and writes
// with failures noticed. The path tests use error_code calls, so a path that cannot be looked at
// gives an answer, not an exception. OutputLock keeps a descriptor and a lock path that Acquire
// sets together on success and Release resets. WriteOutput reports failure by exception,
// ReplaceFileContent by its return value.
bool IsExistingFile(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec) && !fs::is_directory(path, ec);
}

bool IsExistingDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool NamesTheInput(const fs::path& output, const fs::path& input) {
    if (output.empty() || input.empty()) return false;
    std::error_code ec;
    const bool same = fs::equivalent(output, input, ec);
    return !ec && same;
}

bool NamesTheFile(const fs::path& output, const fs::path& file) {
    if (output.empty() || file.empty()) return false;
    // This test needs both files to exist. The comparison below also covers a file not made yet:
    // "./ANSI277.ERR" and "ANSI277.ERR" become the same absolute path.
    if (NamesTheInput(output, file)) return true;
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(fs::absolute(output, ec), ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(fs::absolute(file, ec), ec);
    return !ec && a == b;
}

bool IsInDirectory(const fs::path& output, const fs::path& directory) {
    if (output.empty() || directory.empty()) return false;
    const fs::path lexical = output.lexically_normal();
    if (!lexical.has_filename()) return false;  // "dir/": the directory itself
    const fs::path parent = lexical.has_parent_path() ? lexical.parent_path() : fs::path(".");
    std::error_code ec;
    const bool same = fs::equivalent(parent, directory, ec);
    return !ec && same;
}

OutputLock::~OutputLock() { Release(); }

OutputLock::Outcome OutputLock::Acquire(const fs::path& output) {
    Release();
    const fs::path lexical = output.lexically_normal();
    if (!lexical.has_filename()) return Outcome::kUnavailable;
    const fs::path file = fs::path(lexical.string() + ".lock");
    // A run that lets the lock go removes the file while holding it: the
    // file locked must still be the one of that name, else start again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd;
        do {
            fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return Outcome::kUnavailable;
        int rc;
        do {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            // errno is read before close, which may change it.
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return held ? Outcome::kHeld : Outcome::kUnavailable;
        }
        struct stat locked {};
        struct stat named {};
        // Between open and flock the former holder may have unlinked this file, leaving a lock on
        // an inode that a later run cannot open by name. Equal device and inode numbers show that
        // the name still leads here.
        if (::fstat(fd, &locked) == 0 && ::lstat(file.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
            locked.st_ino == named.st_ino) {
            fd_ = fd;
            file_ = file;
            return Outcome::kLocked;
        }
        ::close(fd);
    }
    return Outcome::kUnavailable;
}

// Unlinking comes before closing: once the descriptor is closed, another run could lock the file
// and then lose its name.
void OutputLock::Release() {
    if (fd_ < 0) return;
    ::unlink(file_.c_str());
    ::close(fd_);
    fd_ = -1;
    file_.clear();
}

void RemoveOldFile(const fs::path& path) {
    if (path.empty()) return;
    std::error_code ec;
    const fs::file_status target = fs::status(path, ec);  // through links
    // The first status call follows links, so a second look at the entry itself tells a dangling
    // link from no entry.
    const bool dangling_link =
        target.type() == fs::file_type::not_found && fs::is_symlink(fs::symlink_status(path, ec));
    if (fs::is_regular_file(target) || dangling_link) fs::remove(path, ec);
}

std::string UnwritableOutputMessage(const std::string& output_name) {
    return "Unable to write output file '" + output_name + "'";
}

void WriteOutput(std::ostream& output, std::string_view text) {
    output.write(text.data(), static_cast<std::streamsize>(text.size()));
    output.flush();
    if (!output) throw OutputWriteError();
}

bool ReplaceFileContent(const fs::path& path, std::string_view text) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    bool written = true;
    while (!text.empty()) {
        // A write may take part of the text: of 100 bytes with 60 taken, the last 40 are offered
        // again.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            written = false;
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    // Some file systems report a delayed write error at close.
    if (::close(fd) != 0) written = false;
    return written;
}

}  // namespace status
