// The CP437 character set as the terminal shows it: each of the 256 bytes as one Unicode glyph,
// and back from a typed Unicode character to its byte.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>

namespace terminal {

// The glyph of a character byte as the PC's character generator draws it. 00h is a blank.
char32_t cp437_glyph(uint8_t byte);

// The byte whose glyph is c; none for a character that CP437 cannot show. A space is 20h (never
// the blank of 00h).
std::optional<uint8_t> cp437_byte(char32_t c);

// Appends c in UTF-8.
void append_utf8(std::string& out, char32_t c);

}  // namespace terminal
