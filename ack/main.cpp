// ackrept: acknowledgement reporting (X12 TA1, 999, 997).
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ack/driver.h"

int main(int argc, char** argv) {
    // An output FIFO or pipe whose reader has gone makes a write fail like a
    // full disk, with its message and exit code, rather than end the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    ack::DriverEnvironment environment;
    std::error_code ec;
    environment.WorkingDirectory = std::filesystem::current_path(ec);
    environment.MessageOutput = &std::cerr;
    const int exit_code = ack::RunAckrept(arguments, environment);
    std::cout.flush();
    std::cerr.flush();
    return exit_code;
}
