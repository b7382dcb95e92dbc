// Mirrors the emulated PC's 80x25 text screen to the terminal. The renderer keeps a shadow copy
// of what the terminal shows and writes only the cells that differ, the colour codes only where
// the style changes, and the cursor only when it moved or changed; a frame is one string, which
// the caller hands to the terminal in one write.
#pragma once

#include <stdint.h>

#include <array>
#include <optional>
#include <string>

#include "frontends/terminal/cell_style.h"
#include "frontends/terminal/cursor_moves.h"
#include "platform/emu/machine.h"

namespace terminal {

constexpr int COLUMNS = 80;
constexpr int ROWS = 25;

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
  // erase_in_background: the terminal erases in the current background colour (xterm's bce), so
  // that a blank end of a row can be erased rather than written cell by cell.
  explicit ScreenRenderer(bool erase_in_background = true)
      : erase_in_background_(erase_in_background) {}

  // The bytes that turn what the terminal shows into next; empty when nothing changed.
  std::string frame(const ScreenImage& next);
  // What the terminal shows is unknown (at start, after a resize or a notice): the next frame
  // clears the terminal and draws every cell.
  void invalidate();

 private:
  // Takes the cursor to (row, column) of next the shortest way: a move, or writing again the
  // unchanged cells in between.
  void go_to(std::string& out, const ScreenImage& next, int row, int column);
  void use_style(std::string& out, const CellStyle& style);

  bool erase_in_background_;
  std::optional<ScreenImage> shown_;
  std::optional<CellStyle> style_;  // the terminal's current SGR state
  CursorPlace place_;
  std::optional<bool> cursor_visible_;
  std::optional<uint8_t> cursor_shape_;
};

// The whole-terminal notice for a terminal smaller than 80x25 (columns x rows, as it is now).
std::string size_notice(int columns, int rows);

}  // namespace terminal
