// SPDX-License-Identifier: MIT
#include "frontends/terminal/cp437_glyphs.h"

#include "cp437/cp437.h"

namespace terminal {

// The character generator draws 00h as a blank; a terminal must not get U+0000 for it.
char32_t cp437_glyph(uint8_t byte) { return byte == 0x00 ? U' ' : cp437::glyph(byte); }

}  // namespace terminal
