// SPDX-License-Identifier: MIT
// listview's screen: the status row, colour and monochrome start-up, and the state it leaves.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "input/key_event.h"
#include "listview/listview.h"
#include "tests/listview/listview_fixture.h"
#include "tests/support/fixture_image.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_rows.h"

namespace {

using listview_test::page_mismatch;
using listview_test::status_text;

// Checks listview's screen at start-up, while paging and after the program has ended, on colour
// and monochrome displays. Checks inside a script see the machine while the program runs; the exit
// tests read its memory and cursor once run_program has returned. corner_mark runs as the prepare
// step and leaves a known cell and cursor shape, by which the tests tell what the program cleared,
// kept or put back. The status row is compared in columns 0 to 78 only, because column 79 differs
// between colour and monochrome.
void expect_status_row(const emu::Machine& m) {
  EXPECT_EQ(m.row_chars(24).substr(0, 79), status_text());
  EXPECT_EQ(emu::row_attributes(m, 24).substr(0, 79), std::string(79, '\x4E'));
}

// The screen before the program: something in the corner that only a full clear removes.
void corner_mark(emu::Machine& m) {
  // A cell is two bytes, character and then attribute: row 24, column 79 is cell 1999, at offset
  // 3998.
  const uint16_t offset = (24 * 80 + 79) * 2;
  for (uint8_t* memory : {m.colour_memory.data(), m.mono_memory.data()}) {
    memory[offset] = 'Q';
    memory[offset + 1] = 0x70;
  }
  // A shape of its own, which the exit tests expect to find again at the end.
  m.cursor_start = 0x0B;
  m.cursor_end = 0x0C;
}

TEST(ListviewScreen, ColourStartUpClearsInTextAttrAndNeverWaitsForRetrace) {
  emu::Script script;
  script.expect([] {
    const emu::Machine& m = emu::machine();
    expect_status_row(m);
    EXPECT_EQ(m.cell(24, 79), (emu::Cell{0x20, 0x1F}));  // the blank of clear_screen
    EXPECT_EQ(page_mismatch(0, 10, 0x1F), "");
    EXPECT_EQ(m.cell(0, 0).attr, 0x1F);  // the page starts in base_attr = text_attr
    EXPECT_FALSE(m.cursor_visible());
    EXPECT_EQ(m.cursor_row, 24);
    EXPECT_EQ(m.cursor_column, 78);
    EXPECT_EQ(m.border_colour, 1);
  });
  // These keys make the program go on paging after start-up, so the retrace count below covers
  // that too.
  script.key(SCAN_PGDN).key(SCAN_END).type("\x1b");
  ASSERT_TRUE(emu::run_program(listview_main, fixture::numbered_image(10), script,
                               {.prepare = corner_mark}));
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(emu::machine().counters.retrace_polls, 0);
}

class ListviewMono : public ::testing::TestWithParam<emu::Display> {};

// Column 79 of the status row is where the two start-ups differ: here the Q in 70h survives, while
// the colour start-up puts a blank in 1Fh there. The status row itself has attribute 4Eh on both.
TEST_P(ListviewMono, StartUpKeepsBaseAttr07AndColumn79OfTheStatusRow) {
  emu::Script script;
  script.expect([] {
    const emu::Machine& m = emu::machine();
    EXPECT_EQ(m.active_segment(), VIDEO_MONO);
    expect_status_row(m);
    EXPECT_EQ(m.cell(24, 79), (emu::Cell{'Q', 0x70}));  // only the text area was cleared
    EXPECT_EQ(page_mismatch(0, 10, 0x07), "");
    EXPECT_EQ(m.cell(0, 0).attr, 0x07);  // every page starts in 07h
  });
  script.key(SCAN_PGDN).expect([] { EXPECT_EQ(page_mismatch(0, 10, 0x07), ""); }).type("\x1b");
  ASSERT_TRUE(emu::run_program(listview_main, fixture::numbered_image(10), script,
                               {.display = GetParam(), .prepare = corner_mark}));
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(emu::machine().counters.retrace_polls, 0);
}

INSTANTIATE_TEST_SUITE_P(Adapters, ListviewMono,
                         ::testing::Values(emu::Display::ega_mono, emu::Display::mda));

TEST(ListviewScreen, MarkupColoursAPageAndEndsWithIt) {
  // Pair 1 is (20h, E0h): an open toggle carries into the next line, not into the next page.
  std::vector<std::string> lines = fixture::numbered_lines(30);
  // The literal is split because a hex escape takes in every hex digit that follows: \xE0cd would
  // be read as one escape.
  lines[0] =
      "ab\xE0"
      "cd\xE0"
      "ef";
  lines[23] = "Zeile 23 \xE0offen";
  emu::Script script;
  script.expect([] {
    const emu::Machine& m = emu::machine();
    // The toggles take no cell, so ab, cd and ef stand in columns 0 to 5 and only cd has the
    // pair's colour.
    EXPECT_EQ(emu::row_attributes(m, 0).substr(0, 6), "\x1f\x1f\x20\x20\x1f\x1f");
    // "Zeile 23 " fills columns 0 to 8, so column 9 is the first character after the toggle.
    EXPECT_EQ(m.cell(23, 9).attr, 0x20);
  });
  script.key(SCAN_DOWN).expect([] {
    const emu::Machine& m = emu::machine();
    EXPECT_EQ(m.cell(22, 9).attr, 0x20);  // line 23, now in row 22
    EXPECT_EQ(m.cell(23, 0).attr, 0x20);  // line 24 goes on in pair 1's colour
  });
  script.key(SCAN_DOWN).expect([] {
    EXPECT_EQ(emu::machine().cell(0, 0).attr, 0x1F);  // the page starts in base_attr again
  });
  script.type("\x1b");
  ASSERT_TRUE(emu::run_program(listview_main, fixture::image(lines), script));
  EXPECT_TRUE(script.finished());
}

struct Ending {
  const char* what;
  std::function<void(emu::Script&)> input;
  emu::Display display;
};

// gtest finds this by the type of its argument and prints the name; without it a failure would
// show the bytes of the struct.
void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.what; }

class ListviewExit : public ::testing::TestWithParam<Ending> {};

TEST_P(ListviewExit, LeavesABlankScreenTheCursorShapeAndExitCode0) {
  emu::Script script;
  // PgDn comes first, so the program is ended from a page it has scrolled to.
  script.key(SCAN_PGDN);
  GetParam().input(script);
  const auto exit = emu::run_program(listview_main, fixture::numbered_image(55), script,
                                     {.display = GetParam().display, .prepare = corner_mark});
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->code, 0);
  EXPECT_FALSE(exit->by_break);
  const emu::Machine& m = emu::machine();
  const uint8_t* memory =
      m.display == emu::Display::ega_colour ? m.colour_memory.data() : m.mono_memory.data();
  // Covers the whole video memory of the display in use. On mda the start-up leaves the corner
  // mark standing, so there it is the clearing at the end that must remove it.
  for (int i = 0; i < emu::Machine::VIDEO_BYTES; i += 2) {
    ASSERT_EQ(memory[i], 0x20) << "cell " << i / 2;
    ASSERT_EQ(memory[i + 1], 0x07) << "cell " << i / 2;
  }
  EXPECT_EQ(m.border_colour, 0);
  EXPECT_EQ(m.mode_control, 0x09);
  EXPECT_EQ(m.cursor_start, 0x0B);
  EXPECT_EQ(m.cursor_end, 0x0C);
  EXPECT_EQ(m.cursor_row, 24);
  EXPECT_EQ(m.cursor_column, 78);
  EXPECT_TRUE(m.console_output.empty());  // listview writes nothing through DOS
  EXPECT_EQ(m.counters.retrace_polls, 0);
}

// The names become part of the test names, where gtest takes only letters, digits and underscores.
// Extended1B sends 1Bh as a scan code instead of a character, and it ends the program just as Esc
// does.
INSTANTIATE_TEST_SUITE_P(
    Endings, ListviewExit,
    ::testing::Values(
        Ending{"Esc", [](emu::Script& s) { s.type("\x1b"); }, emu::Display::ega_colour},
        Ending{"RightClick", [](emu::Script& s) { s.click(1); }, emu::Display::ega_colour},
        Ending{"Extended1B", [](emu::Script& s) { s.key(0x1B); }, emu::Display::ega_colour},
        Ending{"EscMono", [](emu::Script& s) { s.type("\x1b"); }, emu::Display::mda}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
