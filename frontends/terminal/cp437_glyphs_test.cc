// SPDX-License-Identifier: MIT
#include "frontends/terminal/cp437_glyphs.h"

#include <gtest/gtest.h>

#include <set>

#include "cp437/cp437.h"

namespace terminal {
namespace {

// Bytes below 20h must come out as pictures, not controls: 1Bh is a left arrow, not an escape. FFh
// is a no-break space, distinct from the plain one at 20h.
TEST(Cp437Glyphs, ShowsTheCharacterGeneratorsGlyphs) {
  const struct {
    uint8_t byte;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x0D, U'\u266A'}, {0x18, U'\u2191'},
      {0x19, U'\u2193'}, {0x1A, U'\u2192'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {0x20, U' '},
      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'Ç'},      {0x84, U'ä'},
      {0x8E, U'Ä'},      {0x94, U'ö'},      {0x99, U'Ö'},      {0x9A, U'Ü'},      {0xB0, U'░'},
      {0xB3, U'│'},      {0xC9, U'╔'},      {0xCD, U'═'},      {0xDB, U'█'},      {0xE0, U'α'},
      {0xE1, U'ß'},      {0xF1, U'±'},      {0xFA, U'·'},      {0xFE, U'■'},      {0xFF, U'\u00A0'},
  };
  // The byte is widened to int because a uint8_t would be streamed as a character.
  for (const auto& c : cases) EXPECT_EQ(cp437_glyph(c.byte), c.glyph) << std::hex << int{c.byte};
}

TEST(Cp437Glyphs, EveryByteButTheBlankHasItsOwnGlyphAndIsTypedBack) {
  std::set<char32_t> glyphs;
  // The loop starts at 1 because 00h shares its space with 20h, which would fail the check for
  // distinct glyphs.
  for (int b = 1; b < 256; ++b) {
    const char32_t glyph = cp437_glyph(static_cast<uint8_t>(b));
    EXPECT_TRUE(glyphs.insert(glyph).second) << "glyph of " << b << " shared";
    EXPECT_GE(glyph, U' ') << "byte " << b << " would reach the terminal as a control";
    EXPECT_EQ(cp437::byte_of(glyph), b);
  }
  // 00h is the one byte that does not survive the round trip: it is shown as a space and comes
  // back as 20h.
  EXPECT_EQ(cp437::byte_of(cp437_glyph(0x00)), 0x20) << "a typed blank is a space";
}

}  // namespace
}  // namespace terminal
