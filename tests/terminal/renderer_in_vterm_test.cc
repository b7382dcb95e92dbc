// SPDX-License-Identifier: MIT
// The renderer's bytes in a terminal emulator (libvterm) that checks what they show: after every
// frame of random screens, and of the screens of real sessions (pageview and listview on the
// emulated PC: paging, line scrolls, a search with its prompt, the help), the terminal shows
// exactly the image, in views of several sizes, on terminals with and without a scroll region,
// insert and delete line, ECH, TABs, and with eight colours.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "frontends/terminal/cp437_glyphs.h"
#include "frontends/terminal/screen_renderer.h"
#include "frontends/terminal/terminal_modes.h"
#include "input/key_event.h"
#include "listview/listview.h"
#include "tests/support/fixture_image.h"
#include "tests/support/run_program.h"
#include "tests/support/script.h"
#include "tests/support/vterm_screen.h"
#include "viewer/pageview.h"

namespace terminal {
namespace {

struct Terminal {
  const char* what;
  TerminalCapabilities caps;
};

std::vector<Terminal> terminals() {
  TerminalCapabilities no_scrolling;
  no_scrolling.scroll_region = no_scrolling.scroll_by_count = false;
  no_scrolling.insert_delete_lines = false;
  TerminalCapabilities lines_only = no_scrolling;
  lines_only.insert_delete_lines = true;
  TerminalCapabilities region_by_lines;  // LF and RI at the margins, no SU and SD
  region_by_lines.scroll_by_count = false;
  region_by_lines.insert_delete_lines = false;
  TerminalCapabilities old_moves;
  old_moves.tab_stops = old_moves.column_address = old_moves.row_address = false;
  old_moves.erase_cells = false;
  TerminalCapabilities eight;
  eight.bright_colours = false;
  TerminalCapabilities repeat;
  repeat.repeat = Repeat::any;
  TerminalCapabilities old_repeat = old_moves;
  old_repeat.repeat = Repeat::ascii;
  return {{"xterm", {}},
          {"REP", repeat},
          {"REP of ASCII, no TAB, CHA, VPA or ECH", old_repeat},
          {"no scrolling", no_scrolling},
          {"insert and delete line", lines_only},
          {"a region scrolled by LF and RI", region_by_lines},
          {"no TAB, CHA, VPA or ECH", old_moves},
          {"eight colours", eight}};
}

// What the terminal must show in a cell of the view.
vterm::Cell expected(const ShownCell& cell, bool bright_colours) {
  vterm::Cell want;
  want.ch = cp437_glyph(cell.ch);
  const CellStyle& s = cell.style;
  want.pen.fg = bright_colours ? s.foreground : s.foreground & 7;
  want.pen.bold = !bright_colours && s.foreground >= 8;
  want.pen.bg = bright_colours ? s.background : s.background & 7;
  want.pen.underline = s.underline;
  want.pen.blink = s.blink;
  return want;
}

// The first cell (or the cursor) where the terminal does not show the image through the view,
// the surround blank in the terminal's own colours; empty when it shows it all.
std::string difference(const vterm::VtermScreen& vt, const ScreenImage& image, const View& view,
                       TerminalSize size, bool bright_colours) {
  for (int r = 0; r < size.rows; ++r) {
    for (int c = 0; c < size.columns; ++c) {
      const int row = r - view.top + view.first_row, column = c - view.left;
      const vterm::Cell shown = vt.cell(r, c);
      vterm::Cell want;  // a blank of the terminal's own
      if (view.shows_row(row) && column >= 0 && column < COLUMNS)
        want = expected(image.cells[static_cast<size_t>(row * COLUMNS + column)], bright_colours);
      if (!vterm::looks_alike(shown, want)) {
        return "terminal row " + std::to_string(r) + ", column " + std::to_string(c) + ": U+" +
               std::to_string(static_cast<unsigned>(shown.ch)) + " fg " +
               std::to_string(shown.pen.fg) + " bg " + std::to_string(shown.pen.bg) +
               " against U+" + std::to_string(static_cast<unsigned>(want.ch)) + " fg " +
               std::to_string(want.pen.fg) + " bg " + std::to_string(want.pen.bg);
      }
    }
  }
  const bool visible = image.cursor.visible && view.shows_row(image.cursor.row);
  if (vt.cursor_visible() != visible) return "the cursor is shown on one only";
  if (visible && (vt.cursor_row() != view.terminal_row(image.cursor.row) ||
                  vt.cursor_column() != view.terminal_column(image.cursor.column)))
    return "the cursor stands elsewhere";
  return {};
}

// Frames of the images, one after another, each checked in the terminal; at a resize (the
// size changes between two images) the renderer starts again, as the front end has it.
void show_all(const std::vector<ScreenImage>& images, const Terminal& terminal, TerminalSize size) {
  SCOPED_TRACE(std::string(terminal.what) + ", " + std::to_string(size.columns) + "x" +
               std::to_string(size.rows));
  vterm::VtermScreen vt(size.rows, size.columns);
  vt.feed(enter_sequence(terminal.caps, /*mouse=*/false));
  ScreenRenderer renderer(terminal.caps);
  for (size_t i = 0; i < images.size(); ++i) {
    const ScreenImage& image = images[i];
    const View view = *view_for(size, image.cursor.visible && image.cursor.row == ROWS - 1);
    vt.feed(renderer.frame(image, view));
    const std::string wrong = difference(vt, image, view, size, terminal.caps.bright_colours);
    ASSERT_EQ(wrong, "") << "after frame " << i;
  }
}

const TerminalSize SIZES[] = {{80, 25}, {80, 24}, {80, 23}, {100, 30}, {80, 27}};

// Screens of the page, moved, cut and written over at random.
std::vector<ScreenImage> random_screens() {
  std::mt19937 random(1996);
  const CellStyle styles[] = {{15, 4, false, false}, {11, 1, false, false}, {0, 2, false, false},
                              {7, 0, true, false},   {7, 0, false, true},   {0, 11, false, false}};
  const auto style = [&] { return styles[random() % std::size(styles)]; };
  ScreenImage image;
  for (ShownCell& cell : image.cells) cell = ShownCell{0x20, styles[0]};
  std::vector<ScreenImage> screens;
  for (int round = 0; round < 150; ++round) {
    ScreenImage next = image;
    const auto at = [&](int row, int column) -> ShownCell& {
      return next.cells[static_cast<size_t>(row * COLUMNS + column)];
    };
    if (round % 3 == 0) {  // the page rows moved, new text where they leave
      const int k = static_cast<int>(random() % 9) - 4;
      for (int r = 0; r < 24; ++r) {
        for (int c = 0; c < COLUMNS; ++c) {
          const int from = r + k;
          at(r, c) = from >= 0 && from < 24
                         ? image.cells[static_cast<size_t>(from * COLUMNS + c)]
                         : ShownCell{static_cast<uint8_t>(c % 7 == 0 ? 0x20 : 'a' + (r + c) % 26),
                                     styles[0]};
        }
      }
    }
    const int edits = static_cast<int>(random() % 60);
    for (int e = 0; e < edits; ++e) {
      ShownCell& cell = at(static_cast<int>(random() % ROWS), static_cast<int>(random() % COLUMNS));
      cell.ch = static_cast<uint8_t>(random() % 256);
      if (cell.ch == 0) cell.ch = 0x20;
      cell.style = style();
    }
    if (round % 2 == 0) {  // a stretch of blanks
      const int row = static_cast<int>(random() % ROWS);
      const int from = static_cast<int>(random() % COLUMNS);
      const int to = std::min(COLUMNS, from + static_cast<int>(random() % 60));
      const CellStyle blank = style();
      for (int c = from; c < to; ++c) at(row, c) = ShownCell{0x20, blank};
    }
    if (round % 4 == 1) {  // a run of one character: a bar, a rule
      const int row = static_cast<int>(random() % ROWS);
      const int from = static_cast<int>(random() % COLUMNS);
      const int to = std::min(COLUMNS, from + 1 + static_cast<int>(random() % 70));
      const uint8_t runs[] = {0xDB, 0xC4, 0xCD, 0xB0, '-', '=', '*'};
      const ShownCell run{runs[random() % std::size(runs)], style()};
      for (int c = from; c < to; ++c) at(row, c) = run;
    }
    if (round % 5 == 0) {
      next.cursor = ShownCursor{random() % 2 == 0, static_cast<uint8_t>(random() % ROWS),
                                static_cast<uint8_t>(random() % COLUMNS), CURSOR_UNDERLINE};
    }
    screens.push_back(next);
    image = next;
  }
  return screens;
}

TEST(RendererInAVtermTerminal, RandomScreensShowExactly) {
  const std::vector<ScreenImage> screens = random_screens();
  for (const Terminal& terminal : terminals()) {
    for (const TerminalSize size : SIZES) show_all(screens, terminal, size);
  }
}

// The screens a real session shows: at the start and wherever keys calls for one.
using Keys = std::function<void(emu::Script& script, const std::function<void()>& screen)>;
std::vector<ScreenImage> session(void (*entry)(), const char* document, const Keys& keys) {
  std::vector<ScreenImage> screens;
  const std::function<void()> screen = [&] { screens.push_back(screen_image(emu::machine())); };
  emu::Script script;
  script.expect(screen);
  keys(script, screen);
  script.type("\x1b");
  emu::run_program(entry, fixture::delivered(document), script);
  return screens;
}

TEST(RendererInAVtermTerminal, TheScreensOfRealSessionsShowExactly) {
  const std::vector<ScreenImage> pages =
      session(pageview_main, "info", [](emu::Script& s, const std::function<void()>& screen) {
        for (int i = 0; i < 21; ++i) s.key(SCAN_PGDN).expect(screen);
        for (int i = 0; i < 21; ++i) s.key(SCAN_PGUP).expect(screen);
        s.key(SCAN_END).expect(screen).key(SCAN_HOME).expect(screen);
        s.type("S").expect(screen);  // the prompt: the cursor in the status row
        for (char c : std::string("Bestellformular")) s.type(std::string(1, c)).expect(screen);
        s.type("\r").expect(screen).type("W").expect(screen);
        s.key(SCAN_F1).expect(screen).type("\x1b").expect(screen);
        s.type("7").expect(screen).type("\r").expect(screen);  // a page by number
      });
  const std::vector<ScreenImage> lines =
      session(listview_main, "preise", [](emu::Script& s, const std::function<void()>& screen) {
        for (int i = 0; i < 31; ++i) s.key(SCAN_DOWN).expect(screen);
        for (int i = 0; i < 31; ++i) s.key(SCAN_UP).expect(screen);
        s.key(SCAN_PGDN).expect(screen).key(SCAN_DOWN).expect(screen).key(SCAN_PGUP).expect(screen);
      });
  ASSERT_EQ(pages.size(), 67u);  // every screen asked for: the session ran to its end
  ASSERT_EQ(lines.size(), 66u);
  for (const Terminal& terminal : terminals()) {
    for (const TerminalSize size : SIZES) {
      show_all(pages, terminal, size);
      show_all(lines, terminal, size);
    }
  }
}

}  // namespace
}  // namespace terminal
