// SPDX-License-Identifier: Apache-2.0
// Stand-in for a modal message box with a single OK button: the caption as a
// heading line, then the text, on the given stream (standard error for the
// programs).
#pragma once

#include <ostream>
#include <string_view>

namespace platform {

void ShowMessageBox(std::ostream& out, std::string_view caption, std::string_view text);

}  // namespace platform
