// SPDX-License-Identifier: Apache-2.0
#include "platform/message_box.h"

namespace platform {

// Writes caption and text on separate lines and flushes them out at once.
void ShowMessageBox(std::ostream& out, std::string_view caption, std::string_view text) {
    out << caption << '\n' << text << '\n';
    out.flush();
}

}  // namespace platform
