// SPDX-License-Identifier: MIT
// Mirrors the emulated PC's 80x25 text screen to the terminal, in the view the terminal's size
// allows, in few bytes. The renderer keeps a shadow copy of what the terminal shows and writes
// only the cells that differ: page rows that moved are scrolled by the terminal (a scroll region
// over them, which then stays, or insert and delete line), the status row never; blanks are
// erased where the terminal erases in the background colour (the first frame in the page's);
// the cursor takes the cheapest way to each change, the colour codes come only where the style
// changes, and a run of one character is the character and a count where the terminal repeats
// (REP). A frame is one string, which the caller hands to the terminal in one write.
#pragma once

#include <stdint.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "frontends/terminal/cell_style.h"
#include "frontends/terminal/cursor_moves.h"
#include "frontends/terminal/screen_view.h"
#include "frontends/terminal/shown_cell.h"
#include "frontends/terminal/terminal_capabilities.h"
#include "platform/emu/machine.h"

namespace terminal {

// DECSCUSR shapes; the PC's cursor blinks.
constexpr uint8_t CURSOR_BLOCK = 1;
constexpr uint8_t CURSOR_UNDERLINE = 3;

struct ShownCursor {
  bool visible = false;
  uint8_t row = 0;
  uint8_t column = 0;
  uint8_t shape = CURSOR_UNDERLINE;
  bool operator==(const ShownCursor&) const = default;
};

struct ScreenImage {
  std::array<ShownCell, COLUMNS * ROWS> cells{};
  ShownCursor cursor;
};

// What the PC's adapter shows now: the active video segment in the display's attribute rules,
// and the BIOS cursor.
ScreenImage screen_image(const emu::Machine& machine);

// The DECSCUSR shape for a cursor of these scan lines in a character cell of `height` lines: a
// block when it covers half the cell or more (or wraps round), else an underline.
uint8_t cursor_shape(uint8_t start_line, uint8_t end_line, uint8_t height);

class ScreenRenderer {
 public:
  // What the terminal can do decides the colour codes (16 colours or bold for bright), how
  // blanks are erased (bce, ECH), how rows are scrolled (a scroll region, insert and delete
  // line), which moves are used (TABs, CHA, VPA) and whether the cursor's shape is set.
  explicit ScreenRenderer(const TerminalCapabilities& caps = {});
  ~ScreenRenderer();
  ScreenRenderer(ScreenRenderer&&) noexcept;
  ScreenRenderer& operator=(ScreenRenderer&&) noexcept;

  // The bytes that turn what the terminal shows into next, seen through view; empty when nothing
  // changed. A view other than the last one's repaints the terminal.
  std::string frame(const ScreenImage& next, const View& view = View{});
  // What the terminal shows is unknown (at start, after a resize or a notice): the next frame
  // clears the terminal and draws every cell.
  void invalidate();
  // A frame has set the cursor's shape (only where the terminal can have its style reset).
  bool cursor_styled() const { return cursor_styled_; }

 private:
  struct Region {  // a scroll region, in terminal rows
    int top, bottom;
    bool operator==(const Region&) const = default;
  };
  // The terminal's state as far as the bytes written so far go.
  struct Terminal {
    CursorPlace place;             // in the terminal's rows and columns
    std::optional<CellStyle> pen;  // its SGR state, as it shows (as_shown)
    std::optional<Region> region;  // none: the whole screen
  };
  struct Wanted;
  struct Scroll;

  void repaint(std::string& out, const Wanted& want);
  void scroll_if_cheaper(std::string& out, const Wanted& want);
  std::optional<Scroll> plan_scroll(const Wanted& want, int k) const;
  // Erases a run of page rows at once (lines deleted and inserted) where that spares more
  // bytes than it takes.
  void erase_rows_if_cheaper(std::string& out, const Wanted& want);
  // Roughly the bytes that write row as wanted over shown_row, and over the row erased.
  struct RowCosts {
    int over_shown, over_erased;
  };
  RowCosts row_costs(const Wanted& want, int row, int shown_row) const;
  void write_row(std::string& out, const Wanted& want, int row);
  // Erases the blanks from (row, column) on where that is shorter than writing them: the
  // column to go on from, or nothing when they are to be written.
  std::optional<int> erase_blanks(std::string& out, const Wanted& want, int row, int column);
  // After the cell at (row, column) is written, the cells after it that look the same and are to
  // change, by REP where that is shorter: the last column written.
  int repeat_cell(std::string& out, const Wanted& want, int row, int column);

  // The bytes of a move (to terminal row and column), the pen a cell is written in, reaching
  // a cell in a pen, and a cell written, from the state t, which they advance; the shadow is not
  // touched.
  std::string move(const Terminal& t, const Wanted& want, int row, int column) const;
  CellStyle pen_for(const Terminal& t, const Wanted& want, int row, int column) const;
  std::string reach(Terminal& t, const Wanted& want, int row, int column,
                    const CellStyle& pen) const;
  std::string write_cell(Terminal& t, const Wanted& want, int row, int column) const;
  MoveRules move_rules(const Terminal& t) const;
  bool changed(const Wanted& want, int row, int column) const;
  int next_change(const Wanted& want, int row, int column) const;

  TerminalCapabilities caps_;
  View view_;
  // What the terminal shows in the view's cells (0 where not known), valid while painted_.
  bool painted_ = false;
  std::array<Look, COLUMNS * ROWS> shown_{};
  // The row keys of what the view shows after the last frame (it shows that frame's rows).
  std::array<uint64_t, ROWS> shown_keys_{};
  Terminal term_;
  bool region_unknown_ = false;  // a region was set before the terminal was lost
  std::optional<bool> cursor_visible_;
  std::optional<uint8_t> cursor_shape_;
  bool cursor_styled_ = false;
  // The cells of this frame and of the last (whose rows the next frame may have too, and then
  // takes over rather than works out again), and the last frame's image.
  std::unique_ptr<Wanted> wanted_, last_wanted_;
  bool have_last_ = false;
  std::array<ShownCell, COLUMNS * ROWS> last_input_{};
};

}  // namespace terminal
