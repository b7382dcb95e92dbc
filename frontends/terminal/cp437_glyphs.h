// SPDX-License-Identifier: MIT
// The CP437 character set as the terminal shows it: each of the 256 bytes as one Unicode glyph.
#pragma once

#include <stdint.h>

namespace terminal {

// The glyph of a character byte as the PC's character generator draws it. 00h is a blank.
char32_t cp437_glyph(uint8_t byte);

}  // namespace terminal
