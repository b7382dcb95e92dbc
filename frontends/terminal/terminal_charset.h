// SPDX-License-Identifier: MIT
// The screen's glyphs for a terminal whose locale's character set is not UTF-8
// (devices/locale_text.h): each CP437 character as one character of that set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/shown_cell.h"

namespace terminal {

// The terminal's alternate character set as terminfo gives it (smacs, rmacs, acsc): the VT100
// line-drawing letters and what the terminal takes for each. Empty where it has none.
struct AlternateCharset {
  std::string enter, leave;
  std::string pairs;  // acsc: a VT100 letter, then the terminal's character, pair after pair
};

// The glyph of each CP437 character in charset, one cell each so the screen stays aligned:
// what iconv converts it to; a line or block glyph the charset lacks as the alternate character
// set's (the nearest single line for a double one) where acsc has it; else "?". Where iconv
// cannot convert to charset, ASCII stands for the glyphs it has.
GlyphTable charset_glyphs(const std::string& charset, const AlternateCharset& acs);

}  // namespace terminal
