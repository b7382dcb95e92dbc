// SPDX-License-Identifier: MIT
// The screen as pageview leaves it: markup colours, TABs, the status row and the four displays.
#include <gtest/gtest.h>

#include "input/key_event.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "tests/support/fixture_image.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_rows.h"
#include "viewer/pageview.h"
#include "viewer/viewer_state.h"

namespace {

using emu::Cell;
using emu::Display;
using emu::row_chars;

// Runs pageview on lines until it waits for the first key.
void show(const std::vector<std::string>& lines, Display display = Display::ega_colour,
          const fixture::Header& header = {}) {
  // The script holds no keys, so the run ends at the first wait, and callers then read the screen
  // from emu::machine().
  emu::Script script;
  emu::run_program(pageview_main, fixture::image(lines, header), script, {.display = display});
}

std::vector<uint8_t> attrs(int row, int first, int count) {
  std::vector<uint8_t> out;
  for (int c = first; c < first + count; ++c) out.push_back(emu::machine().cell(row, c).attr);
  return out;
}

TEST(Markup, PairOneTogglesOnColourScreen) {
  // The literal breaks after \xE0 because a hex escape takes in every hex digit that follows, and
  // c, d, e and f are hex digits.
  show(
      {"ab\xE0"
       "cd\xE0"
       "ef"});
  EXPECT_EQ(row_chars(0, 0, 6), "abcdef");
  EXPECT_EQ(attrs(0, 0, 6), (std::vector<uint8_t>{0x1F, 0x1F, 0x20, 0x20, 0x1F, 0x1F}));
  EXPECT_EQ(emu::machine().cell(0, 6), (Cell{0x00, 0x1F}));  // the markup took no cell
}

TEST(Markup, OnMonochromePageStartsInPlainAttributeAndTogglesBackToTextAttr) {
  show({"ab\xE0"
        "cd\xE0"
        "ef"},
       Display::ega_mono);
  EXPECT_EQ(row_chars(0, 0, 6), "abcdef");
  // The second toggle gives 1Fh, not the 07h the line began in: closing a pair does not bring back
  // the attribute from before it opened.
  EXPECT_EQ(attrs(0, 0, 6), (std::vector<uint8_t>{0x07, 0x07, 0x20, 0x20, 0x1F, 0x1F}));
}

TEST(Markup, ToggleLeftOpenGoesOnInNextLineButNotOnNextPage) {
  std::vector<std::string> lines = fixture::numbered_lines(48);
  lines[22] = "x\xE0y";
  emu::Script script;
  // This check has to be queued before PgDn, since the second page overwrites row 23.
  script.expect([] {
    EXPECT_EQ(emu::machine().cell(23, 0).attr, 0x20);  // line 23 inherits the open toggle
  });
  script.key(SCAN_PGDN);
  emu::run_program(pageview_main, fixture::image(lines), script);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(emu::line_in_row(0), 24);
  EXPECT_EQ(emu::machine().cell(0, 0).attr, 0x1F);
}

TEST(Markup, SharedCharacterActsAsTheLowerPair) {
  show({"x\xE2y\xE2z"});  // pairs 2 and 3 both use E2h in the delivered header
  EXPECT_EQ(attrs(0, 0, 3), (std::vector<uint8_t>{0x1F, 0x50, 0x1F}));

  fixture::Header header;
  // The pairs keep different attributes, 20h and 50h, so the colour of b tells which of them
  // acted.
  header.pairs[1] = {0x50, 0xE0};  // pair 2 shares pair 1's character
  show({"a\xE0"
        "b"},
       Display::ega_colour, header);
  EXPECT_EQ(attrs(0, 0, 2), (std::vector<uint8_t>{0x1F, 0x20}));
}

TEST(Markup, PairFourCharacterIsAnOrdinaryGlyph) {
  show(
      {"a\xF1"
       "b"});
  // The F1h byte takes column 1 and pushes b to column 2, where a markup byte would have left b in
  // column 1.
  EXPECT_EQ(row_chars(0, 0, 3),
            "a\xF1"
            "b");
  EXPECT_EQ(attrs(0, 0, 3), (std::vector<uint8_t>{0x1F, 0x1F, 0x1F}));
}

TEST(Lines, TabFillsEightCellsWhereverItStands) {
  show(
      {"\xE0"
       "abc\td"});
  // The TAB covers columns 3 to 10 and d lands in 11; tab stops at multiples of eight would put d
  // in column 8.
  EXPECT_EQ(row_chars(0, 0, 12), "abc        d");
  for (int c = 3; c <= 10; ++c) EXPECT_EQ(emu::machine().cell(0, c), (Cell{0x20, 0x20})) << c;
}

TEST(Lines, EmptyRecordLeavesItsRowClearedAndTheAttributeAsItWas) {
  show(
      {"\xE0"
       "a",
       "", "b"});
  // The toggle from row 0 is still open here, yet the empty row shows the clearing value 00h/1Fh;
  // only the b in row 2 shows 20h again.
  for (int c = 0; c < 80; ++c) ASSERT_EQ(emu::machine().cell(1, c), (Cell{0x00, 0x1F}));
  EXPECT_EQ(emu::machine().cell(2, 0), (Cell{'b', 0x20}));
}

TEST(StatusRow, ColumnsZeroTo78InStatusAttrAndColumn79FromTheLastClear) {
  show(fixture::numbered_lines(30));
  emu::Machine& m = emu::machine();
  for (int c = 0; c < 79; ++c) ASSERT_EQ(m.cell(24, c).attr, 0x4E) << c;
  EXPECT_EQ(m.cell(24, 75).ch, 0x18);
  EXPECT_EQ(m.cell(24, 76).ch, 0x19);
  EXPECT_EQ(m.cell(24, 79), (Cell{0x20, 0x1F}));
  // One call for each of the columns 0 to 78, so the row was written exactly once up to the first
  // wait.
  EXPECT_EQ(m.counters.bios_write_char_attr, 79);

  show(fixture::numbered_lines(30), Display::mda);
  // Start-up on this display does not clear the whole screen, so column 79 has 07h instead of
  // text_attr.
  EXPECT_EQ(emu::machine().cell(24, 79), (Cell{0x20, 0x07}));
}

struct DisplayCase {
  const char* name;
  Display display;
  uint16_t segment;
  uint8_t base_attr;
  bool retrace_wait;  // only the colour start-up clears the whole screen, after one retrace wait
};

class Displays : public testing::TestWithParam<DisplayCase> {};

TEST_P(Displays, ChooseSegmentAndStartColours) {
  const DisplayCase& c = GetParam();
  show(fixture::numbered_lines(30), c.display);
  emu::Machine& m = emu::machine();
  EXPECT_EQ(screen.video_segment, c.segment);
  EXPECT_EQ(screen.base_attr, c.base_attr);
  // The segment pageview chose and the one the machine displays are compared with the same value,
  // so text cannot go to memory that is not shown.
  EXPECT_EQ(m.active_segment(), c.segment);
  EXPECT_EQ(emu::line_in_row(0), 0);
  // On the monochrome displays this cell is 07h while column 79, behind the end of the text, is
  // 1Fh: drawing starts in base_attr, clearing uses text_attr.
  EXPECT_EQ(m.cell(0, 0).attr, c.base_attr);
  EXPECT_EQ(m.cell(0, 79).attr, 0x1F);  // the text area is cleared in text_attr on every display
  EXPECT_EQ(m.counters.retrace_polls > 0, c.retrace_wait);
}

INSTANTIATE_TEST_SUITE_P(
    Video, Displays,
    testing::Values(DisplayCase{"EgaColour", Display::ega_colour, 0xB800, 0x1F, true},
                    DisplayCase{"EgaMono", Display::ega_mono, 0xB000, 0x07, false},
                    DisplayCase{"Cga", Display::cga, 0xB800, 0x1F, true},
                    DisplayCase{"Mda", Display::mda, 0xB000, 0x07, false}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

TEST(ClearScreen, BorderTakesTheHighNibbleOfBaseAttr) {
  show(fixture::numbered_lines(3));
  EXPECT_EQ(emu::machine().border_colour, 1);  // 1Fh
  fixture::Header header;
  // A second colour shows that the border follows the header: 4Fh gives 4, where a fixed border of
  // 1 would pass the first check.
  header.text_attr = 0x4F;
  show(fixture::numbered_lines(3), Display::ega_colour, header);
  EXPECT_EQ(emu::machine().border_colour, 4);
  EXPECT_EQ(emu::machine().mode_control, 0x09);
  // The whole 16 KB is blanked, hidden pages included.
  const auto& memory = emu::machine().colour_memory;
  // 16 KB hold 8192 cells of character and attribute, so cell 8191 is the last one, at bytes 16382
  // and 16383.
  EXPECT_EQ(memory[2 * 8191], 0x20);
  EXPECT_EQ(memory[2 * 8191 + 1], 0x4F);
}

}  // namespace
