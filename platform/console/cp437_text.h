// CP437 text on a UTF-8 terminal: console output out, typed characters in.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>

namespace console {

// The Unicode glyph of a CP437 byte (00h: a blank).
char16_t cp437_glyph(uint8_t byte);

// DOS console output as a terminal shows it: BEL, BS, TAB, LF and CR act, every other byte
// becomes its glyph in UTF-8.
std::string console_text_utf8(std::string_view bytes);

// The CP437 byte of a typed character from 20h up; none when CP437 has no such character.
std::optional<uint8_t> cp437_byte(char32_t c);

}  // namespace console
