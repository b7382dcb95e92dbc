// The shortest way to move the terminal's cursor within the 80x25 screen: a full position, or
// CR, LF and moves along the row where the renderer knows where the cursor is.
#pragma once

#include <string>

namespace terminal {

// Where the terminal's cursor is as far as the renderer knows; -1 for not known.
struct CursorPlace {
  int row = -1;
  int column = -1;
  bool operator==(const CursorPlace&) const = default;
};

// The bytes that take the cursor from `from` to (row, column). LF is used only downwards and
// only above row 24, so it never scrolls a terminal of 25 rows or more; with OPOST off it does
// not return the carriage, so CR always comes first.
std::string cursor_move(CursorPlace from, int row, int column);

}  // namespace terminal
