// SPDX-License-Identifier: MIT
// The character mapping between UTF-8 documents and the stored code page 437 bytes.
#include "tools/docbuild/source_text.h"

#include <gtest/gtest.h>

#include "cp437/cp437.h"

namespace docbuild {
namespace {

std::vector<LineBytes> decode(std::string_view text, Encoding encoding,
                              DiagnosticList* problems = nullptr) {
  DiagnosticList found;
  BuildOptions options;
  options.encoding = encoding;
  options.tabs = Tabs::keep;
  auto lines = decode_source("doc.txt", text, options, found);
  if (problems) {
    *problems = found;
  } else {
    EXPECT_TRUE(found.empty()) << format(found.kept().front());
  }
  return lines;
}

TEST(SourceText, Utf8DocumentGivesTheBytesOfItsGlyphs) {
  // Every byte a UTF-8 line can hold: 01h-FEh but 09h as glyphs (0Ah and 0Dh too: inside a line
  // they are glyphs), and TAB itself. (FFh, the no-break space, is stored as a blank.)
  std::string text;
  LineBytes expected;
  for (int b = 1; b < 255; ++b) {
    if (b == 0x09) continue;
    text += cp437::utf8(cp437::glyph(static_cast<uint8_t>(b)));
    expected.push_back(static_cast<uint8_t>(b));
  }
  text += "\t\n";
  expected.push_back(0x09);
  const auto lines = decode(text, Encoding::utf8);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], expected);
}

TEST(SourceText, LineEnds) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"a\nb\n", {"a", "b"}}, {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},   {"a\n\n\r\nb\n", {"a", " ", " ", "b"}},
      {"\n", {" "}},          {"\xEF\xBB\xBFx\n", {"x"}},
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

TEST(SourceText, Cp437DocumentKeepsEveryByte) {
  // Anchors 00h and FFh, a lone CR, markup and high bytes all stay; only LF ends a line.
  const std::string text(
      "\x00"
      "a\xFF\r\xE0\x81\t\x1B\r\n\xDB\xE2",
      12);
  const auto lines = decode(text, Encoding::cp437);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (LineBytes{0x00, 'a', 0xFF, 0x0D, 0xE0, 0x81, 0x09, 0x1B}));
  EXPECT_EQ(lines[1], (LineBytes{0xDB, 0xE2}));
  // The same bytes are no UTF-8.
  DiagnosticList problems;
  decode(text, Encoding::utf8, &problems);
  EXPECT_FALSE(problems.empty());
}

// A TAB goes on to the next tab stop of 8 screen cells, where the author's editor put the text
// after it; a markup character (pair 1's E0h, written as the glyph) takes no cell on the screen.
TEST(SourceText, TabsExpandToTheNextStopOfEightCells) {
  struct Case {
    const char* source;
    const char* stored;  // as code page 437 bytes
  };
  const Case cases[] = {
      {"\tx", "        x"},
      {"a\tb", "a       b"},
      {"1234567\tx", "1234567 x"},
      {"12345678\tx", "12345678        x"},
      {"a\t\tb", "a               b"},
      {"\xCE\xB1Name\xCE\xB1\tPreis", "\xE0Name\xE0    Preis"},
      {"Gr\xC3\xBC\xC3\x9F\tx", "Gr\x81\xE1    x"},
  };
  for (const Case& c : cases) {
    BuildOptions options;
    DiagnosticList problems;
    const auto lines = decode_source("doc.txt", c.source, options, problems);
    ASSERT_TRUE(problems.empty()) << c.source;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::string(lines[0].begin(), lines[0].end()), c.stored) << c.source;
  }
}

}  // namespace
}  // namespace docbuild
