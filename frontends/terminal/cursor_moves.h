// SPDX-License-Identifier: MIT
// The cheapest way to move the terminal's cursor: a full position (CUP), or, where the renderer
// knows where the cursor is, CR, LF, reverse index, BS, the moves along a row or a column, TABs,
// a column or a row addressed alone, and writing again cells that already show what they should.
// Every candidate is built and the fewest bytes win.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace terminal {

// Where the terminal's cursor is as far as the renderer knows; -1 for not known.
struct CursorPlace {
  int row = -1;
  int column = -1;
  bool operator==(const CursorPlace&) const = default;
};

// What the moves may use besides CUP, CR, LF, BS, reverse index and the moves along a row or a
// column, which every ECMA-48 terminal has.
struct MoveRules {
  bool tabs = false;            // tab stops every 8 columns from the terminal's first
  bool column_address = false;  // CHA
  bool row_address = false;     // VPA
  // A TAB that stops past the target, with BS back, stays left of this column (one the
  // terminal surely has).
  int last_column = 79;
  // The scroll region in force, in terminal rows, when it is not the whole screen: a line feed
  // at its bottom margin (a reverse index at its top) would scroll it, and the relative moves
  // stop at the margins, so only addressing crosses them.
  int region_top = -1;
  int region_bottom = -1;
};

// Writing cells again instead of moving over them, the cells [from, to) of a terminal row
// (terminal columns) in the current colours, which leaves the cursor at `to`: `length` tells
// their bytes, or nothing when one of them may not be written again (it is to change, it would
// not look the same, or its width is not sure); `append` writes them.
struct Rewrite {
  std::function<std::optional<int>(int row, int from, int to)> length;
  std::function<void(std::string& out, int row, int from, int to)> append;
  explicit operator bool() const { return static_cast<bool>(length); }
};

// The bytes that take the cursor from `from` to (row, column), terminal rows and columns. LF
// goes only down to rows of the terminal (so it never scrolls one) and, with OPOST off, keeps
// the column; CR returns the carriage.
std::string cursor_move(CursorPlace from, int row, int column, const MoveRules& rules = {},
                        const Rewrite& rewrite = {});
void append_cursor_move(std::string& out, CursorPlace from, int row, int column,
                        const MoveRules& rules = {}, const Rewrite& rewrite = {});

}  // namespace terminal
