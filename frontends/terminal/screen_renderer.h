// Mirrors the emulated PC's 80x25 text screen to the terminal, in the view the terminal's size
// allows. The renderer keeps a shadow copy of what the terminal shows and writes only the cells
// that differ, the colour codes only where the style changes, and the cursor only when it moved
// or changed; a frame is one string, which the caller hands to the terminal in one write.
#pragma once

#include <stdint.h>

#include <array>
#include <optional>
#include <string>

#include "frontends/terminal/cell_style.h"
#include "frontends/terminal/cursor_moves.h"
#include "frontends/terminal/screen_view.h"
#include "frontends/terminal/terminal_capabilities.h"
#include "platform/emu/machine.h"

namespace terminal {

struct ShownCell {
  uint8_t ch = 0x20;  // CP437; the blank of 00h and of invisible cells is 20h
  CellStyle style;
  bool operator==(const ShownCell&) const = default;
};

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
  // What the terminal can do decides the colour codes (16 colours or bold for bright), whether a
  // blank end of a row may be erased (bce) and whether the cursor's shape is set.
  explicit ScreenRenderer(const TerminalCapabilities& caps = {}) : caps_(caps) {}

  // The bytes that turn what the terminal shows into next, seen through view; empty when nothing
  // changed. A view other than the last one's repaints the terminal.
  std::string frame(const ScreenImage& next, const View& view = View{});
  // What the terminal shows is unknown (at start, after a resize or a notice): the next frame
  // clears the terminal and draws every cell.
  void invalidate();

 private:
  // Takes the cursor to screen cell (row, column) the shortest way: a move, or writing again the
  // unchanged cells in between.
  void go_to(std::string& out, const ScreenImage& next, int row, int column);
  void use_style(std::string& out, const CellStyle& style);

  TerminalCapabilities caps_;
  View view_;
  std::optional<ScreenImage> shown_;
  std::optional<CellStyle> style_;  // the terminal's current SGR state
  CursorPlace place_;               // in the terminal's rows and columns
  std::optional<bool> cursor_visible_;
  std::optional<uint8_t> cursor_shape_;
};

}  // namespace terminal
