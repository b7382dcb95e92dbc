// SPDX-License-Identifier: MIT
#include "frontends/terminal/terminal_charset.h"

#include <algorithm>

#include "cp437/cp437.h"
#include "devices/locale_text.h"
#include "frontends/terminal/cp437_glyphs.h"

namespace terminal {
namespace {

// The VT100 letter of the alternate character set for a line or block glyph; double and mixed
// lines take the single line of the same course.
char vt100_letter(char32_t glyph) {
  switch (glyph) {
    case U'─':
    case U'═': return 'q';
    case U'│':
    case U'║': return 'x';
    case U'┌':
    case U'╔':
    case U'╓':
    case U'╒': return 'l';
    case U'┐':
    case U'╗':
    case U'╖':
    case U'╕': return 'k';
    case U'└':
    case U'╚':
    case U'╙':
    case U'╘': return 'm';
    case U'┘':
    case U'╝':
    case U'╜':
    case U'╛': return 'j';
    case U'├':
    case U'╠':
    case U'╟':
    case U'╞': return 't';
    case U'┤':
    case U'╣':
    case U'╢':
    case U'╡': return 'u';
    case U'┬':
    case U'╦':
    case U'╥':
    case U'╤': return 'w';
    case U'┴':
    case U'╩':
    case U'╨':
    case U'╧': return 'v';
    case U'┼':
    case U'╬':
    case U'╫':
    case U'╪': return 'n';
    case U'█': return '0';
    case U'▒':
    case U'▓': return 'a';
    case U'░': return 'h';
    case U'°': return 'f';
    case U'±': return 'g';
    case U'·':
    case U'∙': return '~';
    case U'≤': return 'y';
    case U'≥': return 'z';
    case U'π': return '{';
    case U'£': return '}';
    case U'←': return ',';
    case U'→': return '+';
    case U'↑': return '-';
    case U'↓': return '.';
    default: return 0;
  }
}

Glyph glyph_of(std::string_view bytes) {
  Glyph g{};
  const size_t n = std::min(bytes.size(), g.bytes.size());
  std::copy_n(bytes.begin(), n, g.bytes.begin());
  g.length = static_cast<uint8_t>(n);
  return g;
}

}  // namespace

GlyphTable charset_glyphs(const std::string& charset, const AlternateCharset& acs) {
  const devices::TerminalText text(charset);
  const bool convertible = text.convertible();
  GlyphTable table{};
  for (int c = 0; c < 256; ++c) {
    const char32_t glyph = cp437_glyph(static_cast<uint8_t>(c));
    Glyph& g = table[static_cast<size_t>(c)];
    // Where the C library cannot convert to the set, ASCII is taken for what every set has.
    const std::optional<std::string> converted =
        convertible    ? text.character(cp437::utf8(glyph))
        : glyph < 0x80 ? std::optional<std::string>(std::string(1, static_cast<char>(glyph)))
                       : std::nullopt;
    if (converted && converted->size() == 1) {
      g = glyph_of(*converted);
      continue;
    }
    const char letter = vt100_letter(glyph);
    std::optional<char> acs_character;
    for (size_t at = 0; letter && !acs.enter.empty() && at + 1 < acs.pairs.size(); at += 2) {
      if (acs.pairs[at] == letter) {
        acs_character = acs.pairs[at + 1];
        break;
      }
    }
    if (acs_character) {
      g = glyph_of(acs.enter + *acs_character + acs.leave);
    } else if (converted && !converted->empty()) {
      g = glyph_of(*converted);  // several bytes of one character (a set of more than a byte)
    } else {
      g = glyph_of("?");
    }
  }
  return table;
}

}  // namespace terminal
