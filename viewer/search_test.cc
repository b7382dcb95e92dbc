// The pure parts of the search: folding, matching within one line, and the screen column and
// colour of a hit.
#include "viewer/search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "screen/screen.h"
#include "tests/support/fixture_image.h"

namespace {

using namespace std::string_literals;

std::vector<uint8_t> record_of(const std::string& text) {
  std::vector<uint8_t> record(text.size() + 1);
  record[0] = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) record[i + 1] = static_cast<uint8_t>(text[i]);
  return record;
}

InputField text_of(const std::string& text) {
  InputField field = SEARCH_FIELD_START;
  field.length = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) field.chars[i] = static_cast<uint8_t>(text[i]);
  return field;
}

TEST(Fold, OnlyCapitalsAToZBecomeSmall) {
  for (int x = 0; x < 256; ++x) {
    const uint8_t ch = static_cast<uint8_t>(x);
    const uint8_t expected = (x >= 'A' && x <= 'Z') ? static_cast<uint8_t>(x + 0x20) : ch;
    EXPECT_EQ(fold(ch), expected) << "byte " << x;
  }
}

struct MatchCase {
  const char* name;
  std::string line;
  std::string text;
  int column;  // -1: no match
};

class FindInLine : public testing::TestWithParam<MatchCase> {};

TEST_P(FindInLine, FindsTheLeftmostWholeMatch) {
  const MatchCase& c = GetParam();
  const std::vector<uint8_t> record = record_of(c.line);
  uint8_t column = 0xEE;
  const bool found = find_in_line(record.data(), text_of(c.text), column);
  EXPECT_EQ(found, c.column >= 0);
  if (c.column >= 0) {
    EXPECT_EQ(column, c.column);
  } else {
    EXPECT_EQ(column, 0xEE);  // left alone without a match
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FindInLine,
    testing::Values(MatchCase{"SmallFindsCapitals", "Die SUCHE endet", "suche", 4},
                    MatchCase{"CapitalsFindSmall", "die suche endet", "SUCHE", 4},
                    MatchCase{"MixedCase", "Die SuChE", "sUcHe", 4},
                    MatchCase{"AtTheStart", "wort am Anfang", "wort", 0},
                    MatchCase{"AtTheEnd", "am Ende ein wort", "wort", 12},
                    MatchCase{"LeftmostOfTwo", "ab wort wort", "wort", 3},
                    MatchCase{"NotContinuedPastTheEnd", "xyab", "abc", -1},
                    MatchCase{"LineShorterThanText", "ab", "abc", -1},
                    MatchCase{"EmptyLine", "", "a", -1},
                    MatchCase{"SplitByTab", "wo\tort", "woort", -1},
                    MatchCase{"SplitByMarkup", "wo\xE0rt", "wort", -1},
                    // Only A-Z fold: the umlauts and other bytes must match as they are.
                    MatchCase{"NoFoldingBeyondAToZ",
                              "\x8E"
                              "rger",
                              "\x84rger", -1},
                    MatchCase{"AtSignIsNotBacktick", "`", "@", -1},
                    MatchCase{"BracketIsNotBrace", "{", "[", -1},
                    MatchCase{"AnchorByte",
                              "a\x00"
                              "b"s,
                              "\x00"s, 1},
                    MatchCase{"FFAnchor", "ab\xFF", "\xFF", 2},
                    MatchCase{"EmptyTextMatchesNothing", "irgendwas", "", -1}),
    [](const testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

TEST(FindInLine, LooksOnlyAtTheEnteredBytes) {
  // Places beyond length hold what an earlier, longer entry left there.
  InputField text = text_of("abXYZ");
  text.length = 2;
  const std::vector<uint8_t> record = record_of("--ab--");
  uint8_t column = 0;
  ASSERT_TRUE(find_in_line(record.data(), text, column));
  EXPECT_EQ(column, 2);
}

TEST(FindInLine, NeverReadsPastTheRecord) {
  // The record is followed by bytes that would complete the text.
  std::vector<uint8_t> bytes = record_of("xxab");
  bytes.push_back('c');
  uint8_t column = 0;
  EXPECT_FALSE(find_in_line(bytes.data(), text_of("abc"), column));
}

void open_header(const fixture::Header& h, uint16_t video_segment) {
  emu::machine().reset();
  emu::machine().load_image(fixture::image({"x"}, h));
  screen.video_segment = video_segment;
}

struct ColumnCase {
  const char* name;
  std::string line;
  uint8_t hit_column;
  uint8_t screen_column;
};

class HitScreenColumn : public testing::TestWithParam<ColumnCase> {};

TEST_P(HitScreenColumn, CountsTheCellsOfTheBytesBefore) {
  const ColumnCase& c = GetParam();
  fixture::Header h;
  h.pairs[0].character = 0xE0;
  h.pairs[1].character = 0xE2;
  h.pairs[2].character = 0xE5;  // pair 3 on its own character
  h.pairs[3].character = 0xF1;  // pair 4 is no markup
  open_header(h, VIDEO_COLOUR);
  const std::vector<uint8_t> record = record_of(c.line);
  EXPECT_EQ(hit_screen_column(record.data(), c.hit_column), c.screen_column);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HitScreenColumn,
    testing::Values(ColumnCase{"PlainBytes", "abc wort", 4, 4},
                    ColumnCase{"TwoTabsAndAMarkup",
                               "\t\t\xE0"
                               "abc wort",
                               7, 7 + 13},
                    ColumnCase{"EachPairCharacter", "\xE0\xE2\xE5wort", 3, 0},
                    ColumnCase{"PairFourIsAGlyph", "\xF1wort", 1, 1},
                    ColumnCase{"OnlyBytesBeforeTheHitCount", "ab\twort\t", 3, 10}),
    [](const testing::TestParamInfo<ColumnCase>& info) { return info.param.name; });

TEST(HitScreenColumn, SharedCharacterCountsOnce) {
  open_header(fixture::Header{}, VIDEO_COLOUR);  // pairs 2 and 3 both E2h
  const std::vector<uint8_t> record = record_of(
      "a\xE2"
      "bwort");
  EXPECT_EQ(hit_screen_column(record.data(), 3), 2);
}

TEST(HighlightAttr, BrightStatusColourOnColourBlackOnWhiteOnMono) {
  fixture::Header h;
  h.status_attr = 0x4E;
  open_header(h, VIDEO_COLOUR);
  EXPECT_EQ(highlight_attr(), 0x4E);
  h.status_attr = 0x40;
  open_header(h, VIDEO_COLOUR);
  EXPECT_EQ(highlight_attr(), 0x48);
  open_header(h, VIDEO_MONO);
  EXPECT_EQ(highlight_attr(), 0xF0);
}

}  // namespace
