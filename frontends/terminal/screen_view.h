// SPDX-License-Identifier: MIT
// Where the PC's 80x25 screen stands in a terminal of any size: whole and centred in a larger
// one (the surround in the terminal's own colours); 24 or 23 of its 25 rows in a terminal of 24
// or 23 rows (tmux's pane in an 80x24 terminal); and, in a smaller one, a notice in place of the
// screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace terminal {

constexpr int COLUMNS = 80;
constexpr int ROWS = 25;

struct TerminalSize {
  int columns;
  int rows;
};

// The part of the PC's screen the terminal shows, and where.
struct View {
  int first_row = 0;  // the screen row in the view's top row
  int rows = ROWS;    // screen rows shown
  int top = 0;        // the terminal row and column (0-based) of the view's top left cell
  int left = 0;
  // The view's last column is the terminal's: erasing to the end of a row stays inside it.
  bool to_right_edge = true;
  // The view's last row is the terminal's.
  bool to_bottom_edge = true;
  bool operator==(const View&) const = default;

  int terminal_row(int screen_row) const { return top + screen_row - first_row; }
  int terminal_column(int screen_column) const { return left + screen_column; }
  bool shows_row(int screen_row) const {
    return screen_row >= first_row && screen_row < first_row + rows;
  }
  // The view covers the whole terminal: nothing around it to keep in the terminal's colours.
  bool fills_terminal() const { return top == 0 && left == 0 && to_right_edge && to_bottom_edge; }
  // It spans the terminal's width: whole lines of the terminal are its rows.
  bool spans_width() const { return left == 0 && to_right_edge; }
};

// The fewest rows a view may have: the page but its last row.
constexpr int LEAST_ROWS = ROWS - 2;

// The view for a terminal of this size; nothing when it is too small (under 80x23). With 24
// rows the view holds the page rows 0-23, or rows 1-24 while the cursor stands in row 24 (a
// prompt on the status row is being typed), so that both can be seen. With 23 rows it holds
// the page rows 0-22; rows 1-23 when lower_rows (the page's last row is wanted), rows 2-24
// while the cursor stands in row 24.
std::optional<View> view_for(TerminalSize size, bool cursor_in_last_row, bool lower_rows = false);

// The whole-terminal notice for a terminal smaller than 80x23 (columns x rows, as it is now):
// what is needed, how to make room (a larger window; in tmux, its status line off), and that
// ESC or the right mouse button ends the program.
std::string size_notice(int columns, int rows);

// The notice's rows, for a screen of columns x rows: the words of each language laid out in
// lines of at most columns characters, a blank line between the languages, no more than rows.
std::vector<std::u32string> size_notice_lines(int columns, int rows);

}  // namespace terminal
