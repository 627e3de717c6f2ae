// SPDX-License-Identifier: Apache-2.0
// x12structure FILE: prints the structure problems of an X12 file and the
// implementation-guide problems of its 837 sets, one per line; exit code 0
// when there are none, 1 when there are, 2 when the file cannot be read.
#include <cstdio>
#include <exception>
#include <iostream>

#include "tests/support/test_files.h"
#include "tests/support/x12_guide.h"
#include "tests/support/x12_structure.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: x12structure FILE\n";
        return 2;
    }
    std::string text;
    try {
        text = testsupport::read_file(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    auto problems = testsupport::check_x12_structure(text);
    for (std::string& p : testsupport::check_837_guide(text)) problems.push_back("guide: " + std::move(p));
    std::cout << testsupport::format_problems(problems);
    if (problems.empty()) std::cout << "OK\n";
    return problems.empty() ? 0 : 1;
}
