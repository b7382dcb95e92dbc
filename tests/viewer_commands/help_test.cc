// SPDX-License-Identifier: MIT
// F1 on the emulated PC: the window and its box, the keys it drops, and the way back to the page.
#include <gtest/gtest.h>

#include "input/key_event.h"
#include "tests/support/fixture_image.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_rows.h"
#include "tests/viewer_commands/commands_fixture.h"
#include "viewer/help_text.h"
#include "viewer/pageview.h"

namespace {

using commands::snapshot;
using emu::Cell;
using emu::Display;
using emu::line_in_row;

// Lines reaching past the window's right edge, so that what stays beside it can be seen.
std::vector<std::string> wide_lines(int n) {
  std::vector<std::string> lines = fixture::numbered_lines(n);
  // "Zeile 7" gets 63 dots. The window ends at column 39, so the dots in columns 40 to 69 must
  // survive beside it.
  for (std::string& line : lines) line.resize(70, '.');
  return lines;
}

// The screen with the help window over before: window cells from the box (or blank) in attr,
// every other cell as it was.
std::vector<Cell> with_window(const std::vector<Cell>& before, uint8_t attr) {
  std::vector<Cell> cells = before;
  for (int row = 0; row <= 15; ++row) {
    for (int column = 0; column <= 39; ++column) {
      // The window is one column wider and two rows taller than the box, so column 39 and rows 14
      // and 15 hold blanks.
      const bool in_box = row < 14 && column < 39;
      // The stride is 41 because each box line carries 39 cells plus CR LF; row 2 starts at byte
      // 82. The CR LF bytes are never expected as cells.
      cells[row * 80 + column] = {in_box ? help_box[row * 41 + column] : uint8_t{0x20}, attr};
    }
  }
  return cells;
}

TEST(HelpWindow, CoversRowsZeroToFifteenInPairThreeOrBrightWhiteOnMono) {
  fixture::Header header;
  // Index 2 is the third pair. Its value differs from the 0x0F expected on the mono displays, so a
  // mono case that used the pair would fail.
  header.pairs[2].attribute = 0x5E;
  struct Case {
    Display display;
    uint8_t attr;
  };
  for (const Case& c : {Case{Display::ega_colour, 0x5E}, Case{Display::cga, 0x5E},
                        Case{Display::ega_mono, 0x0F}, Case{Display::mda, 0x0F}}) {
    SCOPED_TRACE(static_cast<int>(c.display));
    commands::RecordingDevices devices;
    std::vector<Cell> before;
    emu::Script script;
    // The steps run inside run_program, not here, so before is captured by reference and filled
    // just ahead of F1.
    script.expect([&] { before = snapshot(); }).key(SCAN_F1).expect([&] {
      EXPECT_EQ(snapshot(), with_window(before, c.attr)) << emu::screen_text(emu::machine());
      EXPECT_EQ(emu::machine().cursor_row, 14);  // right below the box
      EXPECT_FALSE(emu::machine().cursor_visible());
    });
    emu::run_program(pageview_main, fixture::image(wide_lines(30), header), script,
                     {.display = c.display, .devices = &devices});
    EXPECT_TRUE(script.finished());
    // The box reaches the screen through the console, CR LF included; the fourteenth CR LF is what
    // puts the cursor on row 14.
    EXPECT_EQ(emu::machine().console_output,
              std::vector<uint8_t>(help_box, help_box + HELP_BOX_SIZE));
  }
}

TEST(HelpWindow, DropsPagingKeysLettersClicksAndMotionUntilEsc) {
  commands::RecordingDevices devices;
  std::vector<Cell> page, window;
  emu::Script script;
  script.key(SCAN_PGDN)
      .expect([&] { page = snapshot(); })
      .key(SCAN_F1)
      .expect([&] { window = snapshot(); })
      .key(SCAN_PGDN)
      .key(SCAN_PGUP)
      .key(SCAN_HOME)
      .key(SCAN_END)
      .key(SCAN_DOWN)
      .key(SCAN_F7)
      .key(SCAN_F8)
      .key(SCAN_ALT_P)
      .key(SCAN_ALT_D)
      .key(SCAN_F1)
      .type("sSwWjJ5\r ")
      .click(0)
      .mouse_press(0)
      .mouse_release(0)
      .mouse_move(0, 30)
      .mouse_move(0, -30)
      .mouse_move(40, 0)
      .expect([&] {
        // One comparison covers all the input since F1. Alt-P and Alt-D are among the dropped
        // keys, hence the checks that nothing was printed and no file was created.
        EXPECT_EQ(snapshot(), window) << emu::screen_text(emu::machine());
        EXPECT_TRUE(devices.printer.empty());
        EXPECT_TRUE(devices.created.empty());
      })
      .type("\x1b")
      .expect([&] { EXPECT_EQ(snapshot(), page) << emu::screen_text(emu::machine()); })
      .key(SCAN_PGDN)
      .expect([] { EXPECT_EQ(line_in_row(0), 48); })  // the place in the document was kept
      .type("\x1b");
  const auto exit = emu::run_program(pageview_main, fixture::image(wide_lines(100)), script,
                                     {.devices = &devices});
  EXPECT_TRUE(script.finished());
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->code, 0);
  // Exactly one box in the output also shows that the second F1 did not draw the box again and
  // that neither command asked its question.
  EXPECT_EQ(commands::text(emu::machine().console_output),
            std::string(reinterpret_cast<const char*>(help_box), HELP_BOX_SIZE));
}

TEST(HelpWindow, RightClickClosesItWithoutEndingTheProgram) {
  commands::RecordingDevices devices;
  std::vector<Cell> page;
  emu::Script script;
  // Without the window a right click ends the program. The ESC at the end of the script can only
  // be consumed if the click closed the window alone, which script.finished() confirms.
  script.key(SCAN_PGDN)
      .key(SCAN_PGDN)
      .expect([&] { page = snapshot(); })
      .key(SCAN_F1)
      .click(1)
      .expect([&] {
        EXPECT_EQ(snapshot(), page) << emu::screen_text(emu::machine());
        EXPECT_EQ(line_in_row(0), 48);
      })
      .type("\x1b");
  const auto exit = emu::run_program(pageview_main, fixture::image(wide_lines(100)), script,
                                     {.devices = &devices});
  EXPECT_TRUE(script.finished());
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->code, 0);
}

TEST(HelpWindow, HitHighlightIsGoneOnceTheWindowCloses) {
  const fixture::Header header;
  commands::RecordingDevices devices;
  emu::Script script;
  script.type("s")
      .type("zeile 7\r")
      .expect([&] {
        EXPECT_EQ(line_in_row(0), 0);
        EXPECT_NE(emu::row_attributes(emu::machine(), 7).substr(0, 7), std::string(7, '\x1f'));
      })
      .key(SCAN_F1)
      .type("\x1b")
      .expect([&] {
        EXPECT_EQ(line_in_row(0), 0);
        // Unlike the plain page, a page with a hit does not come back cell for cell: all 80
        // columns of the text rows must have the normal attribute again. Row 24 is the status row
        // and is left out.
        for (int row = 0; row < 24; ++row) {
          EXPECT_EQ(emu::row_attributes(emu::machine(), row), std::string(80, '\x1f')) << row;
        }
      });
  emu::run_program(pageview_main, fixture::image(wide_lines(30), header), script,
                   {.devices = &devices});
  EXPECT_TRUE(script.finished());
}

}  // namespace
