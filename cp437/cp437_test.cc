// SPDX-License-Identifier: MIT
#include "cp437/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace cp437 {
namespace {

// Checks the code page table in both directions, then the UTF-8 encoder and decoder, against
// values written out by hand. The first test proves the table free of duplicates as a whole, which
// the sample of known glyphs could not. Failure messages print characters through utf8, so a
// broken encoder garbles those too.
TEST(Cp437, EveryByteHasOneGlyphAndEveryGlyphOneByte) {
  std::set<char32_t> glyphs;
  for (int b = 0; b < 256; ++b) glyphs.insert(glyph(static_cast<uint8_t>(b)));
  EXPECT_EQ(glyphs.size(), 256u);
  for (int b = 1; b < 256; ++b) EXPECT_EQ(byte_of(glyph(static_cast<uint8_t>(b))), b) << b;
}

TEST(Cp437, KnownGlyphs) {
  const std::pair<char32_t, uint8_t> known[] = {
      {U'☺', 0x01}, {U'•', 0x07}, {U'♪', 0x0D}, {U'↑', 0x18},   {U'↓', 0x19}, {U'→', 0x1A},
      {U'←', 0x1B}, {U'▼', 0x1F}, {U' ', 0x20}, {U'A', 0x41},   {U'~', 0x7E}, {U'⌂', 0x7F},
      {U'Ç', 0x80}, {U'ü', 0x81}, {U'ä', 0x84}, {U'Ä', 0x8E},   {U'ö', 0x94}, {U'Ö', 0x99},
      {U'Ü', 0x9A}, {U'░', 0xB0}, {U'│', 0xB3}, {U'╔', 0xC9},   {U'═', 0xCD}, {U'█', 0xDB},
      {U'α', 0xE0}, {U'ß', 0xE1}, {U'Γ', 0xE2}, {U'±', 0xF1},   {U'≥', 0xF2}, {U'≤', 0xF3},
      {U'·', 0xFA}, {U'²', 0xFD}, {U'■', 0xFE}, {0x00A0, 0xFF},
  };
  // Both directions are checked, so a pair entered wrongly in either lookup shows up.
  for (const auto& [g, byte] : known) {
    EXPECT_EQ(byte_of(g), byte) << utf8(g);
    EXPECT_EQ(glyph(byte), g) << utf8(g);
  }
  EXPECT_EQ(glyph(0x00), U'\0');
  for (char32_t none : {U'€', U'β', U'✓', U'\u0153', U'\U0001F600', char32_t{0x10FFFF}})
    EXPECT_FALSE(byte_of(none)) << utf8(none);
  // A control code is not the glyph at its byte: U+266A gives 0Dh, but U+000D gives nothing.
  for (char32_t control = 0; control < 0x20; ++control) EXPECT_FALSE(byte_of(control));
  EXPECT_FALSE(byte_of(0x7F));
}

TEST(Cp437, Utf8EncodingOfEveryLength) {
  std::string out;
  append_utf8(out, U'A');
  append_utf8(out, U'ä');
  append_utf8(out, U'\u2302');
  append_utf8(out, U'\U0001F600');
  EXPECT_EQ(out, "A\xC3\xA4\xE2\x8C\x82\xF0\x9F\x98\x80");
  EXPECT_EQ(utf8(U'ü'), "\xC3\xBC");
  // Four bytes become 3 + 1 + 3 + 2 bytes of UTF-8. The literal is split before the a because it
  // is a hex digit and would otherwise extend the escape \xBA.
  EXPECT_EQ(to_utf8({0x01, 'a', 0xDB, 0xFF}),
            "\xE2\x98\xBA"
            "a\xE2\x96\x88\xC2\xA0");
}

TEST(Cp437, Utf8Decoding) {
  struct Case {
    std::string text;
    std::optional<char32_t> code_point;
    size_t length;
    bool cut_short;
  };
  // A bad second byte, as in E2 28 BA, is malformed at once; only a sound beginning that meets the
  // end of the text counts as cut short.
  const Case cases[] = {
      {"A", U'A', 1, false},
      {"\xC3\xBC", U'ü', 2, false},
      {"\xE2\x98\xBA", U'☺', 3, false},
      {"\xF0\x9F\x98\x80", char32_t{0x1F600}, 4, false},
      {"\x80", std::nullopt, 1, false},              // continuation byte alone
      {"\xC1\xBF", std::nullopt, 1, false},          // overlong
      {"\xE0\x80\xAF", std::nullopt, 1, false},      // overlong
      {"\xED\xA0\x80", std::nullopt, 1, false},      // surrogate
      {"\xF4\x90\x80\x80", std::nullopt, 1, false},  // past U+10FFFF
      {"\xE2\x98", std::nullopt, 1, true},           // cut short
      {"\xF0", std::nullopt, 1, true},
      {"\xE2(\xBA", std::nullopt, 1, false},
  };
  for (const Case& c : cases) {
    const Utf8Char ch = decode_utf8(c.text, 0);
    EXPECT_EQ(ch.code_point, c.code_point) << c.text;
    EXPECT_EQ(ch.length, c.length) << c.text;
    EXPECT_EQ(ch.cut_short, c.cut_short) << c.text;
  }
  // Position 1 skips the x, so decoding starts at the lead byte C3.
  EXPECT_EQ(decode_utf8("x\xC3\xBC", 1).code_point, U'ü');  // from a position inside the text
}

}  // namespace
}  // namespace cp437
