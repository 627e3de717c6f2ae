// SPDX-License-Identifier: Apache-2.0
// A failure that ends the run: its message and exit code, thrown where it is
// found and caught once by the driver.
#pragma once

#include <stdexcept>
#include <string>

namespace ack {

class AckFailure : public std::runtime_error {
public:
    AckFailure(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace ack
