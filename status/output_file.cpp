#include "status/output_file.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace status {

namespace fs = std::filesystem;

bool NamesTheInput(const fs::path& output, const fs::path& input) {
    if (output.empty() || input.empty()) return false;
    std::error_code ec;
    const bool same = fs::equivalent(output, input, ec);
    return !ec && same;
}

void RemoveOldFile(const fs::path& path) {
    if (path.empty()) return;
    std::error_code ec;
    const fs::file_status target = fs::status(path, ec);  // through links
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
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            written = false;
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0) written = false;
    return written;
}

}  // namespace status
