// SPDX-License-Identifier: MIT
// What the renderer's two halves (screen_renderer.cc: cells, moves, erases; page_scroll.cc:
// scrolls) share. Not for other users.
#pragma once

#include <stdint.h>

#include <array>
#include <optional>
#include <string>

#include "frontends/terminal/control_sequences.h"
#include "frontends/terminal/screen_renderer.h"

namespace terminal {

constexpr int CELLS = COLUMNS * ROWS;
// The page rows; the status row below them never moves.
constexpr int PAGE_ROWS = ROWS - 1;
// Cells worth writing again to move over them: a move along a row takes at most 5 bytes.
constexpr int MOST_REWRITTEN = 5;
// What the estimate of a row's bytes reckons with: a move to the row, a colour code.
constexpr int ROW_MOVE_COST = 3;
constexpr int STYLE_CHANGE_COST = 6;

using sequences::counted;

// The look of a style on this terminal: with eight colours a background has the dark ones only.
inline CellStyle as_shown(CellStyle style, bool bright_colours) {
  if (!bright_colours) style.background &= 0x07;
  return style;
}

// One frame's cells, as this terminal shows them.
struct ScreenRenderer::Wanted {
  std::array<ShownCell, CELLS> cells;
  std::array<Look, CELLS> looks;
  // Each row's looks as one number (rows alike have the same, almost surely), and whether the
  // row is all blanks of one background.
  std::array<uint64_t, ROWS> row_keys;
  std::array<bool, ROWS> plain;
  // The style the page rows are best erased in (erase_style of them), if any is blank.
  std::optional<CellStyle> page_fill;
  // The bytes of each row written over the row erased (row_costs), which do not depend on what
  // is shown: -1 until reckoned.
  mutable std::array<int, ROWS> over_erased;
  const ShownCell& at(int row, int column) const {
    return cells[static_cast<size_t>(row * COLUMNS + column)];
  }
  Look look(int row, int column) const {
    return looks[static_cast<size_t>(row * COLUMNS + column)];
  }
};

// A scroll of the page rows, planned: its bytes, the state it leaves, and what the rows it
// brings in show (blanks in the pen's background where the terminal fills so and the rows are
// the terminal's whole lines; else not known).
struct ScreenRenderer::Scroll {
  std::string bytes;
  Terminal after;
  Look fill = 0;    // 0: not known
  size_t cost = 0;  // the bytes, and the move to the first row it brings in
};

}  // namespace terminal
