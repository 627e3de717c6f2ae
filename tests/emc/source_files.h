// SPDX-License-Identifier: Apache-2.0
// The text of every .cpp file in some folders of the source tree, for the
// layout tests that check which record fields the converters name.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace emctest {

inline std::vector<std::string> source_files(const std::vector<std::string>& folders) {
    const std::filesystem::path root = std::filesystem::path(SOURCE_DATA_DIR).parent_path();
    std::vector<std::string> sources;
    for (const std::string& folder : folders) {
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            sources.push_back(text.str());
        }
    }
    return sources;
}

}  // namespace emctest
