// SPDX-License-Identifier: MIT
// A cell as the terminal shows it, and what the renderer asks of cells: whether two look the
// same, whether a pen writes one as it should look, which are blank, which are of unsure width,
// and the colours to erase a stretch of them in.
#pragma once

#include <stdint.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frontends/terminal/cell_style.h"

namespace terminal {

struct ShownCell {
  uint8_t ch = 0x20;  // CP437; the blank of 00h and of invisible cells is 20h
  CellStyle style;
  bool operator==(const ShownCell&) const = default;
};

// A blank shows nothing but its background (an underline would show).
inline bool blank(const ShownCell& cell) { return cell.ch == 0x20 && !cell.style.underline; }

// What a reader sees of the two cells is the same: of blanks only the background.
inline bool alike(const ShownCell& a, const ShownCell& b) {
  if (blank(a) || blank(b)) return blank(a) && blank(b) && a.style.background == b.style.background;
  return a == b;
}

// What a reader sees of a cell as one number: equal for cells alike (a blank's background, else
// all of it), and never 0, which a shadow keeps for a cell whose look is not known. Glyphs are
// GLYPH_LOOK and above: the character in bits 0-7, then foreground, background, underline and
// blink (the style, bits 8-17); blanks have their background in bits 12-15 alone.
using Look = uint32_t;
constexpr Look GLYPH_LOOK = 1u << 31;
constexpr Look BLANK_LOOK = 1u << 30;
inline Look style_bits(const CellStyle& s) {
  return (s.foreground & 0x0Fu) | (s.background & 0x0Fu) << 4 | (s.underline ? 1u << 8 : 0) |
         (s.blink ? 1u << 9 : 0);
}
inline Look blank_look(uint8_t background) { return BLANK_LOOK | (background & 0x0Fu) << 12; }
inline Look look_of(const ShownCell& cell) {
  if (blank(cell)) return blank_look(cell.style.background);
  return GLYPH_LOOK | cell.ch | style_bits(cell.style) << 8;
}

// A cell written in pen looks as wanted.
inline bool pen_fits(const CellStyle& pen, const ShownCell& wanted) {
  return blank(wanted) ? pen.background == wanted.style.background && !pen.underline
                       : pen == wanted.style;
}

// The symbols that have an emoji form as well (the faces, the card suits, the gender signs, the
// double arrows, the double exclamation mark): a terminal that draws one as emoji draws it two
// cells wide, so the column after it is not sure. The other symbols of 01h-1Fh have none.
inline bool unsure_width(uint8_t ch) {
  constexpr uint32_t EMOJI_FORMS = 1u << 0x01 | 1u << 0x03 | 1u << 0x04 | 1u << 0x05 | 1u << 0x06 |
                                   1u << 0x0B | 1u << 0x0C | 1u << 0x12 | 1u << 0x13 | 1u << 0x1D;
  return ch < 0x20 && (EMOJI_FORMS >> ch & 1u) != 0;
}

// The bytes of a character's glyph in UTF-8.

// The style to erase the cells (counted by their looks) in so that most of their blanks come
// right, and in which most glyphs of that background are written: the most common background of
// the blanks, with the most common style of glyphs that has it (or, with none, the first blank's
// own). Nothing when there is no blank.
std::optional<CellStyle> erase_style(std::span<const ShownCell> cells, std::span<const Look> looks);

// The bytes that show each character's glyph on the terminal, and how many: UTF-8, unless the
// locale's character set is another (terminal_charset.h); each is one cell wide.
struct Glyph {
  std::array<char, 16> bytes;
  uint8_t length;
};
using GlyphTable = std::array<Glyph, 256>;
// The glyphs in UTF-8.
GlyphTable utf8_glyphs();
// The table in use, UTF-8 until use_glyphs is told another (once, at start-up).
extern GlyphTable TERMINAL_GLYPHS;
void use_glyphs(const GlyphTable& glyphs);
inline int glyph_bytes(uint8_t ch) { return TERMINAL_GLYPHS[ch].length; }
inline std::string_view glyph_of(uint8_t ch) {
  return {TERMINAL_GLYPHS[ch].bytes.data(), TERMINAL_GLYPHS[ch].length};
}
inline void append_glyph(std::string& out, uint8_t ch) {
  const Glyph& g = TERMINAL_GLYPHS[ch];
  out.append(g.bytes.data(), g.length);
}

}  // namespace terminal
