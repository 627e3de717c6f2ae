// SPDX-License-Identifier: Apache-2.0
// The command line of the X12 input generators: positive counts given as
// "--NAME N" and the output file.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace bench {

struct CountOption {
    const char* flag;  // "--sets"
    long* value;       // its default on entry
};

// Reads the options and returns the output file; throws std::runtime_error
// (the problem, then `usage`) on anything else.
inline std::string parse_generator_options(int argc, char** argv, const std::string& usage,
                                           std::initializer_list<CountOption> counts) {
    auto fail = [&](const std::string& problem) { throw std::runtime_error(problem + "\nusage: " + usage); };
    std::string out_path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const CountOption* option = nullptr;
        for (const CountOption& c : counts)
            if (arg == c.flag) option = &c;
        if (option == nullptr) {
            if (!arg.empty() && arg[0] == '-') fail("unknown option " + arg);
            out_path = arg;
            continue;
        }
        if (i + 1 >= argc) fail("missing value after " + arg);
        try {
            *option->value = std::stol(argv[++i]);
        } catch (const std::logic_error&) {
            fail("bad number after " + arg);
        }
    }
    if (out_path.empty()) fail("no output file");
    for (const CountOption& c : counts)
        if (*c.value < 1) fail("counts must be positive");
    return out_path;
}

}  // namespace bench
