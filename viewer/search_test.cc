// SPDX-License-Identifier: MIT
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

// The text as begin_search leaves it: folded.
InputField text_of(const std::string& text) {
  InputField field = SEARCH_FIELD_START;
  field.length = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) field.chars[i] = static_cast<uint8_t>(text[i]);
  fold_text(field);
  return field;
}

void open_header(const fixture::Header& h, uint16_t video_segment) {
  emu::machine().reset();
  emu::machine().load_image(fixture::image({"x"}, h));
  screen.video_segment = video_segment;
}

// The letters of code page 437 with both cases beyond A-Z: capital, small.
struct CasePair {
  const char* name;
  uint8_t capital;
  uint8_t small;
};
constexpr CasePair PAIRS[] = {{"AE", 0x8E, 0x84},       {"OE", 0x99, 0x94},
                              {"UE", 0x9A, 0x81},       {"EAcute", 0x90, 0x82},
                              {"ARing", 0x8F, 0x86},    {"AELigature", 0x92, 0x91},
                              {"CCedilla", 0x80, 0x87}, {"NTilde", 0xA5, 0xA4}};

TEST(Fold, CapitalsOfAToZAndOfThePairsBecomeSmallEveryOtherByteStays) {
  uint8_t expected[256];
  for (int x = 0; x < 256; ++x) expected[x] = static_cast<uint8_t>(x);
  for (int x = 'A'; x <= 'Z'; ++x) expected[x] = static_cast<uint8_t>(x + 0x20);
  for (const CasePair& p : PAIRS) expected[p.capital] = p.small;
  for (int x = 0; x < 256; ++x)
    EXPECT_EQ(fold(static_cast<uint8_t>(x)), expected[x]) << "byte " << x;
}

TEST(SearchField, TakesEveryCharacterFrom20hToFEh) {
  for (int x = 0; x < 256; ++x) {
    EXPECT_EQ(field_accepts(SEARCH_FIELD_START, static_cast<uint8_t>(x)), x >= 0x20 && x <= 0xFE)
        << "byte " << x;
  }
}

// What a typed text finds in a line, each case of a pair both ways and the bytes that must not
// fold. The line and the text are CP437 bytes; the text is folded as begin_search folds it.
struct FoldCase {
  std::string name;
  std::string line;
  std::string typed;
  bool found;
};

std::vector<FoldCase> fold_cases() {
  std::vector<FoldCase> cases;
  for (const CasePair& p : PAIRS) {
    const std::string capital(1, static_cast<char>(p.capital));
    const std::string small(1, static_cast<char>(p.small));
    cases.push_back({std::string(p.name) + "SmallFindsCapital", "x" + capital + "y", small, true});
    cases.push_back({std::string(p.name) + "CapitalFindsSmall", "x" + small + "y", capital, true});
    cases.push_back({std::string(p.name) + "CapitalFindsCapital", capital, capital, true});
  }
  const std::vector<FoldCase> others = {
      {"FuerInCapitals", "Antrag F\x9aR", "f\x81r", true},
      {"FuerTypedInCapitals", "Antrag f\x81r", "F\x9aR", true},
      {"UmlautIsNoPlainVowel", "Antrag fur", "f\x81r", false},
      {"SharpSFindsItself",
       "Gr\x94\xe1"
       "e",
       "GR\x99\xe1"
       "E",
       true},
      {"SharpSIsNotSS", "GR\x99SSE",
       "gr\x94\xe1"
       "e",
       false},
      {"SSIsNotSharpS",
       "gr\x94\xe1"
       "e",
       "gr\x94sse", false},
      // Bytes beside a pair fold to nothing: i-grave before AE, o-circumflex before oe, cent
      // after UE, the ordinal a after N-tilde, sigma beside Sigma.
      {"IGraveIsNotAE", "\x8e", "\x8d", false},
      {"OCircumflexIsNotOE", "\x94", "\x93", false},
      {"CentIsNotUE", "\x9a", "\x9b", false},
      {"OrdinalAIsNotNTilde", "\xa5", "\xa6", false},
      {"SigmaHasNoSmallHere", "\xe5", "\xe4", false},
      // A to Z as before: the case bit folds letters only (more in FindInLine below).
      {"ZAndz", "z", "Z", true},
      {"CaretIsNotTilde", "~", "^", false},
  };
  cases.insert(cases.end(), others.begin(), others.end());
  return cases;
}

class Folding : public testing::TestWithParam<FoldCase> {};

TEST_P(Folding, FindsTheTextInEitherCase) {
  const FoldCase& c = GetParam();
  open_header(fixture::Header{}, VIDEO_COLOUR);
  const std::vector<uint8_t> record = record_of(c.line);
  uint8_t column = 0;
  EXPECT_EQ(find_in_line(record.data(), text_of(c.typed), column), c.found);
}

INSTANTIATE_TEST_SUITE_P(Cp437, Folding, testing::ValuesIn(fold_cases()),
                         [](const testing::TestParamInfo<FoldCase>& info) {
                           return info.param.name;
                         });

struct MatchCase {
  const char* name;
  std::string line;
  std::string text;
  int column;  // -1: no match
};

class FindInLine : public testing::TestWithParam<MatchCase> {};

TEST_P(FindInLine, FindsTheLeftmostWholeMatch) {
  const MatchCase& c = GetParam();
  open_header(fixture::Header{}, VIDEO_COLOUR);  // markup characters E0h and E2h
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
                    // The umlauts fold as A-Z do: a typed small letter finds its capital.
                    MatchCase{"UmlautsFoldToo",
                              "\x8E"
                              "rger",
                              "\x84rger", 0},
                    MatchCase{"TypedMarkupNeverMatches", "ha\xE0us", "ha\xE0us", -1},
                    MatchCase{"MarkupAloneNeverMatches", "ab\xE2", "\xE2", -1},
                    MatchCase{"AtSignIsNotBacktick", "`", "@", -1},
                    MatchCase{"BracketIsNotBrace", "{", "[", -1},
                    MatchCase{"AnchorByte",
                              "a\x00"
                              "b"s,
                              "\x00"s, 1},
                    MatchCase{"FFAnchor", "ab\xFF", "\xFF", 2},
                    MatchCase{"EmptyTextMatchesNothing", "irgendwas", "", -1}),
    [](const testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

TEST(FindInLine, AMarkupLetterIsNeverPartOfAHit) {
  // Pair 1 toggles on a, whose capital A is an ordinary glyph: a typed a or A finds the A that
  // the page shows, never the markup byte, which has no cell.
  fixture::Header h;
  h.pairs[0].character = 'a';
  open_header(h, VIDEO_COLOUR);
  uint8_t column = 0;
  EXPECT_TRUE(find_in_line(record_of("xaAa").data(), text_of("a"), column));
  EXPECT_EQ(column, 2);
  EXPECT_FALSE(find_in_line(record_of("xaxa").data(), text_of("A"), column));
}

TEST(FindInLine, LooksOnlyAtTheEnteredBytes) {
  open_header(fixture::Header{}, VIDEO_COLOUR);
  // Places beyond length hold what an earlier, longer entry left there.
  InputField text = text_of("abXYZ");
  text.length = 2;
  const std::vector<uint8_t> record = record_of("--ab--");
  uint8_t column = 0;
  ASSERT_TRUE(find_in_line(record.data(), text, column));
  EXPECT_EQ(column, 2);
}

TEST(FindInLine, NeverReadsPastTheRecord) {
  open_header(fixture::Header{}, VIDEO_COLOUR);
  // The record is followed by bytes that would complete the text.
  std::vector<uint8_t> bytes = record_of("xxab");
  bytes.push_back('c');
  uint8_t column = 0;
  EXPECT_FALSE(find_in_line(bytes.data(), text_of("abc"), column));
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
