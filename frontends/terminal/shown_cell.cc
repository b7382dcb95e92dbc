// SPDX-License-Identifier: MIT
#include "frontends/terminal/shown_cell.h"

#include <algorithm>
#include <array>

#include "cp437/cp437.h"
#include "frontends/terminal/cp437_glyphs.h"

namespace terminal {

// Holds the bytes that draw each of the 256 character codes, and picks the style in which to erase
// a stretch of cells. The table starts out as utf8_glyphs makes it, and use_glyphs replaces it
// whole, so the header's inline lookups give the new bytes from then on. erase_style works apart
// from the table, on counts of the looks it is given.
GlyphTable utf8_glyphs() {
  GlyphTable table{};
  for (int c = 0; c < 256; ++c) {
    const std::string utf8 = cp437::utf8(cp437_glyph(static_cast<uint8_t>(c)));
    Glyph& g = table[static_cast<size_t>(c)];
    std::copy(utf8.begin(), utf8.end(), g.bytes.begin());
    g.length = static_cast<uint8_t>(utf8.size());
  }
  return table;
}

// Built from the code page's tables, which are constants: nothing else is needed before.
GlyphTable TERMINAL_GLYPHS = utf8_glyphs();

void use_glyphs(const GlyphTable& glyphs) { TERMINAL_GLYPHS = glyphs; }

std::optional<CellStyle> erase_style(std::span<const ShownCell> cells,
                                     std::span<const Look> looks) {
  std::array<int, 16> blanks{};
  std::array<int, 1024> styles{};  // of the glyphs, by style_bits
  for (const Look look : looks) {
    // Glyph looks have the top bit set, so this comparison parts them from blanks; a look of 0 is
    // not known and counts for neither.
    if (look >= GLYPH_LOOK) {
      ++styles[look >> 8 & 0x3FF];
    } else if (look != 0) {
      ++blanks[look >> 12 & 0x0F];
    }
  }
  // The first of equal counts is taken, so a tie goes to the lower background number.
  const auto most = std::max_element(blanks.begin(), blanks.end());
  if (*most == 0) return std::nullopt;
  const Look background = static_cast<Look>(most - blanks.begin());
  Look best = 0;
  int count = 0;
  for (Look foreground = 0; foreground < 16; ++foreground) {
    for (const Look blink : {0u, 1u << 9}) {
      const Look style = foreground | background << 4 | blink;  // never underlined
      // A tie keeps the style tried earlier: the lower foreground, and steady before blinking.
      if (styles[style] > count) best = style, count = styles[style];
    }
  }
  // One index serves both spans, so looks[i] must be the look of cells[i].
  if (count == 0) {
    for (size_t i = 0; i < looks.size(); ++i) {
      if (looks[i] == blank_look(static_cast<uint8_t>(background))) return cells[i].style;
    }
  }
  return CellStyle{static_cast<uint8_t>(best & 0x0F), static_cast<uint8_t>(background), false,
                   (best & 1u << 9) != 0};
}

}  // namespace terminal
