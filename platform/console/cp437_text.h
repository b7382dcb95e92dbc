// CP437 text on a UTF-8 terminal: console output out, typed characters in.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>

namespace console {

// DOS console output as a terminal shows it: BEL, BS, TAB, LF and CR act, every other byte
// becomes its glyph in UTF-8 (00h a blank, as the PC draws it).
std::string console_text_utf8(std::string_view bytes);

// The CP437 byte of a typed character from 20h up; none when CP437 has no such character.
std::optional<uint8_t> cp437_byte(char32_t c);

}  // namespace console
