// stsrept: claim status response reporting (X12 277).
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/user_settings.h"
#include "status/driver.h"

int main(int argc, char** argv) {
    // An output FIFO or pipe whose reader has gone makes a write fail like a
    // full disk, with its message and exit code, rather than end the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    status::DriverEnvironment environment;
    std::error_code ec;
    environment.WorkingDirectory = std::filesystem::current_path(ec);
    environment.SettingsFile = platform::DefaultSettingsFile();
    environment.MessageOutput = &std::cerr;
    const int exit_code = status::RunStsrept(arguments, environment);
    std::cout.flush();
    std::cerr.flush();
    return exit_code;
}
