// SPDX-License-Identifier: MIT
// CP437 console output as a UTF-8 terminal shows it.
#pragma once

#include <string>
#include <string_view>

namespace console {

// DOS console output as a terminal shows it: BEL, BS, TAB, LF and CR act, every other byte
// becomes its glyph in UTF-8 (00h a blank, as the PC draws it).
std::string console_text_utf8(std::string_view bytes);

}  // namespace console
