// SPDX-License-Identifier: MIT
// How a fault is shown: the source line under the message, safe to print whatever it holds and
// cut around the column when long, with the caret under the character meant; and what to write
// instead of a character that code page 437 lacks.
#include <gtest/gtest.h>

#include <string>

#include "tools/docbuild/source_excerpt.h"
#include "tools/docbuild/suggestions.h"

namespace docbuild {
namespace {

struct ExcerptCase {
  const char* name;
  std::string text;
  int line, column;
  Encoding encoding;
  std::string shown;  // the two lines
};
void PrintTo(const ExcerptCase& c, std::ostream* os) { *os << c.name; }

class Excerpts : public ::testing::TestWithParam<ExcerptCase> {};

TEST_P(Excerpts, ShowTheLineSafelyWithTheCaretUnderTheColumn) {
  const ExcerptCase& c = GetParam();
  EXPECT_EQ(source_excerpt(c.text, c.line, c.column, c.encoding), c.shown);
}

const std::string x60(60, 'x');

const ExcerptCase kExcerpts[] = {
    {"Plain", "Preis: 10 \xE2\x82\xAC", 3, 11, Encoding::utf8,
     "    3 | Preis: 10 \xE2\x82\xAC\n"
     "      |           ^\n"},
    // A TAB is 8 blanks, as on the screen; the caret moves with it.
    {"Tab", "\tab", 12, 3, Encoding::utf8,
     "   12 |         ab\n"
     "      |          ^\n"},
    // Nothing that could act on a terminal is printed as it is: escapes, a turn of direction, a
    // zero-width character, a byte that is no UTF-8.
    {"ControlsAndBadBytes",
     "a\x1B[2Jb\xE2\x80\xAE"
     "c\xE2\x80\x8B"
     "d\xFCz",
     1, 11, Encoding::utf8,
     "    1 | a<U+001B>[2Jb<U+202E>c<U+200B>d<FCh>z\n"
     "      |                                ^\n"},
    // A wide character takes two cells before the caret.
    {"Wide", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", 7, 3, Encoding::utf8,
     "    7 | \xF0\x9F\x98\x80\xF0\x9F\x98\x80x\n"
     "      |     ^\n"},
    // Code page 437 bytes show as their glyphs, the anchors by name.
    {"Cp437", std::string("\x00\x01\xDB\xFF", 4) + "e", 2, 5, Encoding::cp437,
     "    2 | <00h>\xE2\x98\xBA\xE2\x96\x88<FFh>e\n"
     "      |             ^\n"},
    {"Latin1",
     "Gr\xFC\xDF"
     "e\x85",
     4, 6, Encoding::latin1,
     "    4 | Gr\xC3\xBC\xC3\x9F"
     "e<U+0085>\n"
     "      |      ^\n"},
    // Past the end: the caret stands behind the last character.
    {"PastTheEnd", "abc", 9, 4, Encoding::utf8,
     "    9 | abc\n"
     "      |    ^\n"},
    {"LongLineFront", x60 + x60 + "!", 1, 121, Encoding::utf8,
     "    1 | ..." + std::string(66, 'x') +
         "!\n"
         "      | " +
         std::string(69, ' ') + "^\n"},
    {"LongLineBack", "!" + x60 + x60, 1, 1, Encoding::utf8,
     "    1 | !" + std::string(66, 'x') +
         "...\n"
         "      | ^\n"},
    {"LongLineBoth", x60 + "!" + x60, 123456, 61, Encoding::utf8,
     "123456 | ..." + std::string(23, 'x') + "!" + std::string(40, 'x') +
         "...\n"
         "       | " +
         std::string(26, ' ') + "^\n"},
};

INSTANTIATE_TEST_SUITE_P(Docbuild, Excerpts, ::testing::ValuesIn(kExcerpts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Excerpts, NoLineIsLongerThanItsWidthWhateverItHolds) {
  // Wide characters, escapes and plain ones mixed, the caret anywhere.
  std::string text;
  for (int i = 0; i < 40; ++i) text += i % 3 == 0 ? "\xF0\x9F\x98\x80" : i % 3 == 1 ? "\x01" : "a";
  for (int column = 1; column <= 41; ++column) {
    const std::string shown = source_excerpt(text, 1, column, Encoding::utf8);
    const std::string first = shown.substr(0, shown.find('\n'));
    size_t cells = 0;
    for (size_t i = 0; i < first.size();) {
      const unsigned char c = static_cast<unsigned char>(first[i]);
      const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      cells += length == 4 ? 2 : 1;
      i += length;
    }
    EXPECT_LE(cells, 8u + EXCERPT_WIDTH) << column;
  }
}

TEST(Suggestions, TheUsualTypographyGetsItsPlainFormAndTheRestTheNearest) {
  const std::pair<char32_t, const char*> cases[] = {
      {0x20AC, "code page 437 has no euro sign: write \"EUR\" in its place"},
      {0x2013, "write the hyphen \"-\" in its place"},
      {0x2014, "write the hyphen \"-\" in its place"},
      {0x201E, "write the plain quotation mark \" in its place"},
      {0x201C, "write the plain quotation mark \" in its place"},
      {0x201A, "write the apostrophe ' in its place"},
      {0x2019, "write the apostrophe ' in its place"},
      {0x2026, "write three dots \"...\" in its place"},
      {0x1F600, "emoji have no glyph in code page 437: the PC text screen cannot show them"},
      {0x2764, "emoji have no glyph in code page 437: the PC text screen cannot show them"},
      {0x010D, "the nearest in code page 437 is \"c\""},  // č
      {0x2122, "the nearest in code page 437 is \"(TM)\""},
  };
  for (const auto& [c, note] : cases) {
    const auto got = suggestion_for(c);
    ASSERT_TRUE(got.has_value()) << std::hex << static_cast<unsigned>(c);
    EXPECT_EQ(*got, note) << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_EQ(suggestion_for(0x0416), std::nullopt);  // Ж: nothing near it
}

}  // namespace
}  // namespace docbuild
