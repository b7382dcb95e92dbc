// The character mapping between UTF-8 documents and the stored code page 437 bytes.
#include "tools/docbuild/cp437.h"

#include <gtest/gtest.h>

#include <set>

#include "tools/docbuild/source_text.h"

namespace docbuild {
namespace {

std::vector<LineBytes> decode(std::string_view text, Encoding encoding, std::vector<Diagnostic>* problems = nullptr) {
  std::vector<Diagnostic> found;
  auto lines = decode_source("doc.txt", text, encoding, found);
  if (problems) {
    *problems = found;
  } else {
    EXPECT_TRUE(found.empty()) << format(found.front());
  }
  return lines;
}

TEST(Cp437, EveryByteHasOneGlyphAndEveryGlyphOneByte) {
  std::set<char32_t> glyphs;
  for (int b = 0; b < 256; ++b) glyphs.insert(cp437_glyph(static_cast<uint8_t>(b)));
  EXPECT_EQ(glyphs.size(), 256u);
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(cp437_byte(cp437_glyph(static_cast<uint8_t>(b))), b) << b;
  }
}

TEST(Cp437, KnownGlyphs) {
  const std::pair<char32_t, uint8_t> known[] = {
      {U'☺', 0x01}, {U'♪', 0x0D}, {U'↑', 0x18}, {U'↓', 0x19}, {U'←', 0x1B}, {U'▼', 0x1F}, {U' ', 0x20},
      {U'~', 0x7E}, {U'⌂', 0x7F}, {U'Ç', 0x80}, {U'ü', 0x81}, {U'ä', 0x84}, {U'Ä', 0x8E}, {U'ö', 0x94},
      {U'Ö', 0x99}, {U'Ü', 0x9A}, {U'░', 0xB0}, {U'═', 0xCD}, {U'█', 0xDB}, {U'α', 0xE0}, {U'ß', 0xE1},
      {U'Γ', 0xE2}, {U'±', 0xF1}, {U'≥', 0xF2}, {U'≤', 0xF3}, {U'²', 0xFD}, {U'■', 0xFE}, {0x00A0, 0xFF},
  };
  for (const auto& [glyph, byte] : known) {
    EXPECT_EQ(cp437_byte(glyph), byte) << utf8(glyph);
    EXPECT_EQ(cp437_glyph(byte), glyph) << utf8(glyph);
  }
  for (char32_t none : {U'€', U'β', U'✓', char32_t{0x10FFFF}}) EXPECT_FALSE(cp437_byte(none)) << utf8(none);
  for (char32_t control = 0; control < 0x20; ++control) EXPECT_FALSE(cp437_byte(control));
  EXPECT_FALSE(cp437_byte(0x7F));
}

TEST(Cp437, Utf8Decoding) {
  struct Case {
    std::string text;
    std::optional<char32_t> code_point;
    size_t length;
  };
  const Case cases[] = {
      {"A", U'A', 1},
      {"\xC3\xBC", U'ü', 2},
      {"\xE2\x98\xBA", U'☺', 3},
      {"\xF0\x9F\x98\x80", char32_t{0x1F600}, 4},
      {"\x80", std::nullopt, 1},              // continuation byte alone
      {"\xC1\xBF", std::nullopt, 1},          // overlong
      {"\xE0\x80\xAF", std::nullopt, 1},      // overlong
      {"\xED\xA0\x80", std::nullopt, 1},      // surrogate
      {"\xF4\x90\x80\x80", std::nullopt, 1},  // past U+10FFFF
      {"\xE2\x98", std::nullopt, 1},          // cut short
      {"\xE2(\xBA", std::nullopt, 1},
  };
  for (const Case& c : cases) {
    const Utf8Char ch = decode_utf8(c.text, 0);
    EXPECT_EQ(ch.code_point, c.code_point) << c.text;
    EXPECT_EQ(ch.length, c.length) << c.text;
  }
}

TEST(Cp437, Utf8DocumentGivesTheBytesOfItsGlyphs) {
  // Every byte a UTF-8 line can hold: 01h-FFh but 09h as glyphs (0Ah and 0Dh too: inside a line
  // they are glyphs), and TAB itself.
  std::string text;
  LineBytes expected;
  for (int b = 1; b < 256; ++b) {
    if (b == 0x09) continue;
    text += utf8(cp437_glyph(static_cast<uint8_t>(b)));
    expected.push_back(static_cast<uint8_t>(b));
  }
  text += "\t\n";
  expected.push_back(0x09);
  const auto lines = decode(text, Encoding::utf8);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], expected);
}

TEST(Cp437, LineEnds) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\n\n\r\nb\n", {"a", " ", " ", "b"}},
      {"\n", {" "}},
      {"\xEF\xBB\xBFx\n", {"x"}},
  };
  for (const auto& [text, want] : cases) {
    std::vector<LineBytes> expected;
    for (const std::string& w : want) expected.emplace_back(w.begin(), w.end());
    EXPECT_EQ(decode(text, Encoding::utf8), expected) << text;
    if (text.rfind("\xEF", 0) != 0) {  // a byte order mark is text in code page 437
      EXPECT_EQ(decode(text, Encoding::cp437), expected) << text;
    }
  }
}

TEST(Cp437, Cp437DocumentKeepsEveryByte) {
  // Anchors 00h and FFh, a lone CR, markup and high bytes all stay; only LF ends a line.
  const std::string text("\x00" "a\xFF\r\xE0\x81\t\x1B\r\n\xDB\xE2", 12);
  const auto lines = decode(text, Encoding::cp437);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (LineBytes{0x00, 'a', 0xFF, 0x0D, 0xE0, 0x81, 0x09, 0x1B}));
  EXPECT_EQ(lines[1], (LineBytes{0xDB, 0xE2}));
  // The same bytes are no UTF-8.
  std::vector<Diagnostic> problems;
  decode(text, Encoding::utf8, &problems);
  EXPECT_FALSE(problems.empty());
}

}  // namespace
}  // namespace docbuild
