// SPDX-License-Identifier: Apache-2.0
// Lines of an output file (report, import file, listing), CR LF ended,
// gathered in a buffer and written in blocks. Every write is checked:
// status::OutputWriteError when the output fails to take one.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace ack {

class ReportOutput {
public:
    explicit ReportOutput(std::ostream& output) : output_(output) {}
    ReportOutput(const ReportOutput&) = delete;
    ReportOutput& operator=(const ReportOutput&) = delete;

    // One line; CR LF is appended.
    void Line(std::string_view text);
    // Writes what is gathered.
    void Flush();

private:
    static constexpr std::size_t kBlock = 1 << 16;
    std::ostream& output_;
    std::string buffer_;
};

}  // namespace ack
