// SPDX-License-Identifier: MIT
// Paging through a document with the keyboard: start-up, PgDn, PgUp, Home, End, keys without
// a command, and the end of the program.
#include <gtest/gtest.h>

#include "input/key_event.h"
#include "screen/screen.h"
#include "tests/support/fixture_image.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_rows.h"
#include "viewer/pageview.h"
#include "viewer/viewer_state.h"

namespace {

using emu::line_in_row;
using emu::row_text;

constexpr uint8_t SCAN_F5 = 0x3F;

TEST(PageviewStart, FirstPageAndStatusRowBeforeAnyKey) {
  emu::Script script;
  bool checked = false;
  script.expect([&] {
    checked = true;
    emu::Machine& m = emu::machine();
    for (int row = 0; row < 24; ++row) EXPECT_EQ(line_in_row(row), row);
    EXPECT_EQ(
        row_text(24),
        " ESC:Ende   F1:Hilfe  S:Suche  W:Wiederhole Suche  #:Seite  Pos1  End  Bild\x18\x19");
    EXPECT_FALSE(m.cursor_visible());
    EXPECT_EQ(m.cursor_row, 24);
    EXPECT_EQ(m.cursor_column, 78);
  });
  script.type("x");  // something to read, so that the check runs at the first wait
  emu::run_program(pageview_main, fixture::numbered_image(100), script);
  EXPECT_TRUE(checked);
}

struct PagingCase {
  const char* name;
  int lines;
  std::vector<uint8_t> keys;  // scan codes
  int page_top;               // line shown in row 0
  int rows_drawn;             // rows showing a line; the rest are cleared
  int next_line = -1;         // when not page_top + rows_drawn (after a key that drew nothing)
};

class Paging : public testing::TestWithParam<PagingCase> {};

TEST_P(Paging, DrawsThePageThatStartsAtTheExpectedLine) {
  const PagingCase& c = GetParam();
  emu::Script script;
  for (uint8_t key : c.keys) script.key(key);
  emu::run_program(pageview_main, fixture::numbered_image(c.lines), script);

  EXPECT_EQ(viewer.page_top, c.page_top);
  EXPECT_EQ(viewer.next_line, c.next_line >= 0 ? c.next_line : c.page_top + c.rows_drawn);
  const emu::Machine& m = emu::machine();
  for (int row = 0; row < 24; ++row) {
    if (row < c.rows_drawn) {
      EXPECT_EQ(line_in_row(row), c.page_top + row) << "row " << row;
    } else {
      for (int column = 0; column < 80; ++column)
        ASSERT_EQ(m.cell(row, column), (emu::Cell{0x00, 0x1F})) << "row " << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Paging,
    testing::Values(
        PagingCase{"PgDnFromFullPage", 528, {SCAN_PGDN}, 24, 24},
        PagingCase{"PgDnOnLastPageDrawsItAgain", 528, {SCAN_END, SCAN_PGDN}, 504, 24},
        PagingCase{"PgUpFromSecondPage", 528, {SCAN_PGDN, SCAN_PGUP}, 0, 24},
        PagingCase{"PgUpFromThirdPage", 528, {SCAN_PGDN, SCAN_PGDN, SCAN_PGUP}, 24, 24},
        PagingCase{"PgUpOnFirstPage", 528, {SCAN_PGUP}, 0, 24},
        PagingCase{"End528", 528, {SCAN_END}, 504, 24}, PagingCase{"End55", 55, {SCAN_END}, 31, 24},
        PagingCase{"EndShortDocument", 10, {SCAN_END}, 0, 10},
        PagingCase{"HomeFromAnywhere", 528, {SCAN_END, SCAN_HOME}, 0, 24},
        PagingCase{"ShortLastPage", 55, {SCAN_PGDN, SCAN_PGDN}, 48, 7},
        PagingCase{"PgDnOnShortLastPage", 55, {SCAN_PGDN, SCAN_PGDN, SCAN_PGDN}, 48, 7},
        // From the short page next_line is 55: 55 - 48 = 7, not a page boundary.
        PagingCase{"PgUpFromShortLastPage", 55, {SCAN_PGDN, SCAN_PGDN, SCAN_PGUP}, 7, 24},
        // A key without a command sets next_line to page_top: the next PgDn stays.
        PagingCase{"UnhandledKeyThenPgDn", 528, {SCAN_F5, SCAN_PGDN}, 0, 24},
        PagingCase{"UnhandledKeyThenTwoPgDn", 528, {SCAN_F5, SCAN_PGDN, SCAN_PGDN}, 24, 24},
        PagingCase{"CursorKeysAreNoPagingKeys", 528, {SCAN_PGDN, SCAN_DOWN, SCAN_UP}, 24, 24, 24}),
    [](const testing::TestParamInfo<PagingCase>& info) { return info.param.name; });

TEST(PageviewKeys, KeyWithoutCommandDrawsNothing) {
  emu::Script script;
  int writes_before = 0;
  script.expect([&] { writes_before = emu::machine().counters.video_writes; })
      .key(SCAN_F5)
      .expect([&] { EXPECT_EQ(emu::machine().counters.video_writes, writes_before); })
      .key(SCAN_PGDN)
      .expect([&] {
        // Drawn again, from the same line.
        EXPECT_GT(emu::machine().counters.video_writes, writes_before);
        EXPECT_EQ(line_in_row(0), 0);
      });
  emu::run_program(pageview_main, fixture::numbered_image(100), script);
  EXPECT_TRUE(script.finished());
}

TEST(PageviewEnd, EscLeavesBlankScreenRestoredCursorAndExitCodeZero) {
  emu::Script run;
  run.key(SCAN_PGDN).type("\x1b");
  const auto exit = emu::run_program(pageview_main, fixture::numbered_image(100), run,
                                     {.prepare = [](emu::Machine& m) {
                                       // The user's cursor shape survives the run.
                                       m.cursor_start = 0x0B;
                                       m.cursor_end = 0x0C;
                                     }});
  const emu::Machine& m = emu::machine();

  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 0);
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column)
      ASSERT_EQ(m.cell(row, column), (emu::Cell{0x20, 0x07})) << row << "," << column;
  EXPECT_EQ(m.border_colour, 0);
  EXPECT_EQ(m.mode_control, 0x09);
  EXPECT_EQ(m.cursor_start, 0x0B);
  EXPECT_EQ(m.cursor_end, 0x0C);
  EXPECT_EQ(m.cursor_row, 24);
  EXPECT_EQ(m.cursor_column, 34);
}

}  // namespace
