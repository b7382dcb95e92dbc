// SPDX-License-Identifier: MIT
// A terminal emulator (libvterm) that is shown a program's bytes, and what its screen then shows:
// the characters and how they look, the cursor and the pen. Two screens are compared as a reader
// sees them: a blank cell's foreground and boldness cannot be seen, reverse video swaps colours.
// The benchmark's limits and the renderer's tests both check screens with it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

struct VTerm;

namespace vterm {

// A colour as the terminal holds it: -1 the default, else a palette index.
struct Pen {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const Pen&) const = default;
  bool operator<(const Pen& o) const;
};

struct Cell {
  char32_t ch = U' ';
  Pen pen;
};

constexpr int ROWS = 25;
constexpr int COLUMNS = 80;

struct Screen {
  std::array<std::array<Cell, COLUMNS>, ROWS> cells{};
  int cursor_row = 0;
  int cursor_column = 0;
  bool cursor_visible = true;
  Pen pen;  // what the next character would be written with
  // The scroll region (DECSTBM) in force: a line feed at its bottom, a reverse index at its top
  // and SU, SD, IL and DL act within it.
  int scroll_top = 0;
  int scroll_bottom = ROWS - 1;

  const Cell& at(int row, int column) const {
    return cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
  }
};

// What a reader sees of a cell is the same.
bool looks_alike(const Cell& a, const Cell& b);
// Every cell looks alike, and the cursor is the same where it is shown.
bool looks_alike(const Screen& a, const Screen& b);
// The first difference, for a message ("row 3, column 7: 'a' against 'b'"); empty when alike.
std::string first_difference(const Screen& a, const Screen& b);

// An xterm-like terminal (UTF-8, with its alternate screen), 80x25 unless told otherwise.
class VtermScreen {
 public:
  explicit VtermScreen(int rows = ROWS, int columns = COLUMNS);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void feed(std::string_view bytes);
  // The 80x25 screen (of a terminal of that size or larger: its top left).
  Screen snapshot() const;
  // A cell of the whole terminal, and the cursor.
  Cell cell(int row, int column) const;
  int cursor_row() const;
  int cursor_column() const;
  bool cursor_visible() const;

 private:
  // libvterm does not tell its scroll region: it is followed in the bytes fed (DECSTBM, and
  // RIS, which resets it).
  void follow_region(std::string_view bytes);

  VTerm* vt_;
  struct Callbacks;
  std::unique_ptr<Callbacks> callbacks_;
  enum class Parse { text, escape, csi } parse_ = Parse::text;
  std::string csi_;  // the parameters and intermediates of the control sequence being read
  int rows_;
  int scroll_top_ = 0, scroll_bottom_;
};

// The screen the bytes give on a new terminal.
Screen screen_after(std::string_view bytes);

}  // namespace vterm
