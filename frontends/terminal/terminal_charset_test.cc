// SPDX-License-Identifier: MIT
#include "frontends/terminal/terminal_charset.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace terminal {
namespace {

// Asks by opening a converter from UTF-8 and closing it at once. iconv_open reports failure as -1
// cast to iconv_t, not as null, and such a value must not reach iconv_close.
bool iconv_knows(const char* charset) {
  const iconv_t cd = iconv_open(charset, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

// As xterm's entry gives it.
const AlternateCharset XTERM_ACS{"\x1b(0", "\x1b(B",
                                 "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"};

// Takes exactly length bytes, since the array has a fixed size and a glyph may fill only part of
// it: a line with its switches is 7 bytes, a letter 1.
std::string glyph(const GlyphTable& table, uint8_t ch) {
  return std::string(table[ch].bytes.data(), table[ch].length);
}

TEST(CharsetGlyphs, EachCellIsOneCharacterOfTheSetALineOrAQuestionMark) {
  // Without the conversion charset_glyphs falls back to ASCII, and 0x84 would give "?" rather than
  // the byte E4 expected below.
  if (!iconv_knows("ISO-8859-15")) GTEST_SKIP() << "the C library cannot convert to ISO-8859-15";
  const GlyphTable latin9 = charset_glyphs("ISO-8859-15", XTERM_ACS);
  // An empty enter string skips the search of the pairs, so a line the set lacks ends as "?".
  const GlyphTable plain = charset_glyphs("ISO-8859-15", {});
  const struct {
    uint8_t ch;
    const char *with_acs, *without;
  } cases[] = {
      {'A', "A", "A"},
      {0x84, "\xe4", "\xe4"},        // ä
      {0xE1, "\xdf", "\xdf"},        // ß
      {0xC4, "\x1b(0q\x1b(B", "?"},  // ─
      {0xCD, "\x1b(0q\x1b(B", "?"},  // ═, as the single line
      {0xC9, "\x1b(0l\x1b(B", "?"},  // ╔
      {0xDB, "?", "?"},              // █: not in xterm's acsc
      {0xB1, "\x1b(0a\x1b(B", "?"},  // ▒
      {0x01, "?", "?"},              // ☺, in no set
      {0x18, "?", "?"},              // ↑: nor this
      {0x00, " ", " "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(glyph(latin9, c.ch), c.with_acs) << static_cast<int>(c.ch);
    EXPECT_EQ(glyph(plain, c.ch), c.without) << static_cast<int>(c.ch);
  }
  // Every character shows as something: the screen keeps its columns.
  for (int ch = 0; ch < 256; ++ch) EXPECT_GT(latin9[static_cast<size_t>(ch)].length, 0) << ch;
}

TEST(CharsetGlyphs, ASetTheCLibraryCannotConvertToGetsAscii) {
  const GlyphTable none = charset_glyphs("LESOMATIK-NO-SUCH-SET", XTERM_ACS);
  EXPECT_EQ(glyph(none, 'z'), "z");
  EXPECT_EQ(glyph(none, 0x84), "?");
  // The line glyph needs no iconv: U+2502 gives the letter x, which the pairs map to x.
  EXPECT_EQ(glyph(none, 0xB3), "\x1b(0x\x1b(B");  // │
}

}  // namespace
}  // namespace terminal
