// SPDX-License-Identifier: MIT
// listview's paging: the key table over a 55-line document and over short ones.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/key_event.h"
#include "listview/listview.h"
#include "tests/listview/listview_fixture.h"
#include "tests/support/fixture_image.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_rows.h"
#include "viewer/viewer_state.h"

namespace {

using listview_test::page_mismatch;

// Drives listview_main on the emulated machine through tables of key and mouse steps. After each
// step it checks the lines on the screen, viewer.next_line and whether video memory was written.
// key, type and mouse build the steps; run_steps puts each step's input and its check into one
// script and then runs the program over it. The order in a table matters, since a step starts from
// the page and the next_line that the step before it left. Tests that look at single cells,
// counters or the cursor write their scripts by hand.
struct Step {
  std::string what;
  std::function<void(emu::Script&)> input;  // nothing for the start
  int first;                                // the page the screen shows afterwards
  int count;                                // its lines
  int next_line;                            // viewer.next_line when the next key is read
  bool drawn;                               // the page was drawn (again) for this step
};

// The scan code is captured by value because the function is called only after key has returned.
Step key(const std::string& what, uint8_t scan, int first, int count, int next, bool drawn = true) {
  return {what, [scan](emu::Script& s) { s.key(scan); }, first, count, next, drawn};
}
// drawn is false for a character key: the status row it draws again is counted in
// bios_write_char_attr, not in video_writes. Only the pointer chars is captured, so the text must
// outlive the step, as a literal does.
Step type(const std::string& what, const char* chars, int first, int count, int next) {
  return {what, [chars](emu::Script& s) { s.type(chars); }, first, count, next, false};
}

// Runs the steps one key at a time and checks the page, next_line and whether it was drawn.
void run_steps(int lines, const std::vector<Step>& steps) {
  emu::Script script;
  // Holds the count seen by the previous check, so that each check sees only the writes of its own
  // step. Starting at 0 makes the drawing at start-up count for the first step.
  int video_writes = 0;
  for (const Step& step : steps) {
    // The start step has an empty function, and calling that would throw std::bad_function_call.
    if (step.input) step.input(script);
    script.expect([&step, &video_writes] {
      const emu::Machine& m = emu::machine();
      EXPECT_EQ(page_mismatch(step.first, step.count), "") << step.what;
      EXPECT_EQ(viewer.next_line, step.next_line) << step.what;
      EXPECT_EQ(m.counters.video_writes > video_writes, step.drawn) << step.what;
      video_writes = m.counters.video_writes;
    });
  }
  // Esc follows the last check and ends listview_main, so that run_program returns.
  script.type("\x1b");
  const auto exit = emu::run_program(listview_main, fixture::numbered_image(lines), script);
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->code, 0);
  // Without this, a program that ended too early would leave checks unrun and the test could still
  // pass.
  EXPECT_TRUE(script.finished());
}

// The expected pages follow from next_line, the line after the last one shown. PgUp goes back 48
// from it: 55 - 48 = 7 from the short page, 48 - 48 = 0 from the page at 24. End starts at 55 - 24
// = 31. Cursor down starts at next_line - 23, which is 1 for 24 and 32 for 55; at 32 next_line is
// still 55, so pressing it again stays there.
TEST(ListviewPaging, PagesLinesAndJumpsThroughFiftyFiveLines) {
  run_steps(55, {
                    {"start", nullptr, 0, 24, 24, true},
                    key("PgDn", SCAN_PGDN, 24, 24, 48),
                    key("PgDn to the short page", SCAN_PGDN, 48, 7, 55),
                    key("PgDn on the short page", SCAN_PGDN, 48, 7, 55),
                    key("PgUp from the short page", SCAN_PGUP, 7, 24, 31),
                    key("Home", SCAN_HOME, 0, 24, 24),
                    key("PgUp on the first page", SCAN_PGUP, 0, 24, 24),
                    key("PgDn", SCAN_PGDN, 24, 24, 48),
                    key("PgUp from 24", SCAN_PGUP, 0, 24, 24),
                    key("End", SCAN_END, 31, 24, 55),
                    key("cursor down after End", SCAN_DOWN, 32, 23, 55),
                    key("cursor down again", SCAN_DOWN, 32, 23, 55),
                    key("Home", SCAN_HOME, 0, 24, 24),
                    key("PgDn", SCAN_PGDN, 24, 24, 48),
                    key("PgDn", SCAN_PGDN, 48, 7, 55),
                    key("cursor down on the short page", SCAN_DOWN, 32, 23, 55),
                    key("Home", SCAN_HOME, 0, 24, 24),
                    key("cursor up on the first page", SCAN_UP, 0, 24, 24),
                    key("cursor down", SCAN_DOWN, 1, 24, 25),
                    key("PgDn", SCAN_PGDN, 25, 24, 49),
                    key("cursor up", SCAN_UP, 24, 24, 48),
                });
}

// A character key takes 24 off next_line and leaves the page standing, so the next key counts from
// the lower value. One letter at 48 gives 24, and PgDn shows the page from 24 again; two digits
// give 0, and PgDn goes to the first page. After End a letter gives 55 - 24 = 31, from which
// cursor down starts at 31 - 23 = 8.
TEST(ListviewPaging, CharacterKeyLowersNextLineAndRedrawsOnlyTheStatusRow) {
  run_steps(55, {
                    {"start", nullptr, 0, 24, 24, true},
                    type("letter on the first page", "a", 0, 24, 0),
                    key("PgDn", SCAN_PGDN, 0, 24, 24),
                    key("PgDn", SCAN_PGDN, 24, 24, 48),
                    type("letter", "x", 24, 24, 24),
                    key("PgDn after the letter", SCAN_PGDN, 24, 24, 48),
                    type("digit", "5", 24, 24, 24),
                    type("another digit", "7", 24, 24, 0),
                    key("PgDn after two digits", SCAN_PGDN, 0, 24, 24),
                    key("End", SCAN_END, 31, 24, 55),
                    type("letter on the last page", "q", 31, 24, 31),
                    key("cursor down after the letter", SCAN_DOWN, 8, 24, 32),
                });
}

TEST(ListviewPaging, CharacterKeyDrawsTheStatusRowAgainAndKeepsTheCursorHidden) {
  emu::Script script;
  int status_cells = 0;
  // The count is taken before the key, so cells written at start-up do not enter the difference.
  script.expect([&] { status_cells = emu::machine().counters.bios_write_char_attr; })
      .type("7")
      .expect([&] {
        const emu::Machine& m = emu::machine();
        // One write for each of columns 0 to 78; the cursor position checked below is the last of
        // these cells.
        EXPECT_EQ(m.counters.bios_write_char_attr - status_cells, 79);
        EXPECT_FALSE(m.cursor_visible());
        EXPECT_EQ(m.cursor_row, 24);
        EXPECT_EQ(m.cursor_column, 78);
      })
      .type("\x1b");
  ASSERT_TRUE(emu::run_program(listview_main, fixture::numbered_image(55), script));
  EXPECT_TRUE(script.finished());
}

// The page stays, but next_line falls from 48 to 24, the first line shown, so the PgDn that
// follows shows the same page again. A second such key leaves 24 as it is (F7, then Alt-P),
// whereas a second character key takes off another 24.
TEST(ListviewPaging, UnnamedExtendedKeyChangesNothingAndKeepsThePage) {
  run_steps(55, {
                    {"start", nullptr, 0, 24, 24, true},
                    key("PgDn", SCAN_PGDN, 24, 24, 48),
                    key("F1", SCAN_F1, 24, 24, 24, false),
                    key("PgDn after F1", SCAN_PGDN, 24, 24, 48),
                    key("F7", SCAN_F7, 24, 24, 24, false),
                    key("Alt-P", SCAN_ALT_P, 24, 24, 24, false),
                    key("PgDn", SCAN_PGDN, 24, 24, 48),
                    key("PgDn", SCAN_PGDN, 48, 7, 55),
                });
}

TEST(ListviewPaging, DocumentShorterThanAPageStandsWholeOnTheFirstPage) {
  run_steps(10, {
                    {"start", nullptr, 0, 10, 10, true},
                    key("End", SCAN_END, 0, 10, 10),
                    key("PgUp", SCAN_PGUP, 0, 10, 10),
                    key("Home", SCAN_HOME, 0, 10, 10),
                    key("cursor up", SCAN_UP, 0, 10, 10),
                    key("PgDn", SCAN_PGDN, 0, 10, 10),
                    key("cursor down", SCAN_DOWN, 0, 10, 10),
                    type("letter", "x", 0, 10, 0),
                    key("PgDn after the letter", SCAN_PGDN, 0, 10, 10),
                });
}

TEST(ListviewPaging, EmptyLineKeepsItsRowCleared) {
  emu::Script script;
  script.expect([] {
    const emu::Machine& m = emu::machine();
    EXPECT_EQ(emu::line_in_row(0), 0);
    for (int column = 0; column < 80; ++column)
      EXPECT_EQ(m.cell(1, column), (emu::Cell{0x00, 0x1F})) << column;
    EXPECT_EQ(emu::line_in_row(2), 2);
  });
  script.type("\x1b");
  ASSERT_TRUE(emu::run_program(listview_main, fixture::image({"Zeile 0", "", "Zeile 2"}), script));
  EXPECT_TRUE(script.finished());
}

Step mouse(const std::string& what, std::function<void(emu::Script&)> input, int first, int count,
           int next, bool drawn = true) {
  return {what, std::move(input), first, count, next, drawn};
}

// A left click with its release pages down, from 0 to 24, while a press still held goes one line
// up, to 23, and its later release does nothing. A move of 11 mickeys scrolls one line and one of
// 10 does not. The distance does not add lines: 40 mickeys go from 23 to 24 only.
TEST(ListviewPaging, MouseScrollsLineByLineAndClicksPage) {
  run_steps(
      55, {
              {"start", nullptr, 0, 24, 24, true},
              mouse(
                  "left click released", [](emu::Script& s) { s.click(0); }, 24, 24, 48),
              mouse(
                  "left press held", [](emu::Script& s) { s.mouse_press(0); }, 23, 24, 47),
              mouse(
                  "left release", [](emu::Script& s) { s.mouse_release(0); }, 23, 24, 47, false),
              mouse(
                  "11 mickeys towards the user", [](emu::Script& s) { s.mouse_move(0, 11); }, 24,
                  24, 48),
              mouse(
                  "10 mickeys", [](emu::Script& s) { s.mouse_move(0, 10); }, 24, 24, 48, false),
              mouse(
                  "11 mickeys away", [](emu::Script& s) { s.mouse_move(0, -11); }, 23, 24, 47),
              mouse(
                  "sideways only", [](emu::Script& s) { s.mouse_move(50, 0); }, 23, 24, 47, false),
              mouse(
                  "down past the end", [](emu::Script& s) { s.mouse_move(0, 40); }, 24, 24, 48),
          });
}

}  // namespace
