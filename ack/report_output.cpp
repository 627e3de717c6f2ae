// SPDX-License-Identifier: Apache-2.0
#include "ack/report_output.h"

#include "status/output_file.h"

namespace ack {

// Gathers lines until 65536 bytes are reached, then writes them as one block; a final Flush must
// write the rest.
void ReportOutput::Line(std::string_view text) {
    buffer_.append(text);
    buffer_.append("\r\n");
    if (buffer_.size() >= kBlock) Flush();
}

void ReportOutput::Flush() {
    if (buffer_.empty()) return;
    status::WriteOutput(output_, buffer_);
    buffer_.clear();
}

}  // namespace ack
