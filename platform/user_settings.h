// SPDX-License-Identifier: Apache-2.0
// Per-user settings of the programs, kept in an INI-style text file:
//
//   [General]
//   DataDirectory=/srv/brellix/data
//
// The file of the billing product is ${XDG_CONFIG_HOME:-~/.config}/Corvane/Brellix.conf.
// Section and value names are compared without regard to case; blanks around
// names and values are ignored; lines starting with ";" or "#" are comments.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// ${XDG_CONFIG_HOME}/Corvane/Brellix.conf, or ~/.config/Corvane/Brellix.conf when
// XDG_CONFIG_HOME is unset or not an absolute path; empty when neither that
// nor HOME is available.
std::filesystem::path DefaultSettingsFile();

class UserSettings {
public:
    explicit UserSettings(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& file() const { return file_; }

    // Makes sure the settings file exists, creating it empty (with its
    // folders) when it is missing. False when that fails.
    bool OpenOrCreate() const;

    // The value of `name` in `section`; nullopt when the file, the section or
    // the value is missing or the file cannot be read.
    std::optional<std::string> Read(std::string_view section, std::string_view name) const;

private:
    std::filesystem::path file_;
};

}  // namespace platform
