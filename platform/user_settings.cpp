// SPDX-License-Identifier: Apache-2.0
#include "platform/user_settings.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace platform {

namespace {

// Finds the per-user settings file, creates it when missing and looks up single values in it. Read
// scans the file anew at each call, so nothing parsed is kept and later edits are seen.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, whatever the locale; other bytes must match exactly.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::filesystem::path DefaultSettingsFile() {
    std::filesystem::path base;
    // A relative XDG_CONFIG_HOME is passed over and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        base = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return base / "Corvane" / "Brellix.conf";
}

bool UserSettings::OpenOrCreate() const {
    if (file_.empty()) return false;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file_, ec)) return true;
    // Something other than a regular file, such as a directory, holds the name.
    if (std::filesystem::exists(file_, ec)) return false;
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) return false;
    }
    // Append mode creates the file but does not empty one that appeared since the check.
    std::ofstream created(file_, std::ios::binary | std::ios::app);
    return created.is_open();
}

std::optional<std::string> UserSettings::Read(std::string_view section, std::string_view name) const {
    if (file_.empty()) return std::nullopt;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return std::nullopt;
    bool in_section = false;
    std::string line;
    while (std::getline(in, line)) {
        std::string_view text = Trim(line);
        if (text.empty() || text.front() == ';' || text.front() == '#') continue;
        if (text.front() == '[') {
            const auto close = text.find(']');
            // A heading without "]" ends the current section and opens none, so the values below
            // it are ignored.
            in_section = close != std::string_view::npos && SameName(Trim(text.substr(1, close - 1)), section);
            continue;
        }
        if (!in_section) continue;
        const auto equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        // Split at the first '=', so "A=b=c" gives "b=c"; the first matching value wins.
        if (SameName(Trim(text.substr(0, equals)), name)) return std::string(Trim(text.substr(equals + 1)));
    }
    return std::nullopt;
}

}  // namespace platform
