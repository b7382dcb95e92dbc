// A terminal emulator (libvterm) that is shown a program's bytes, and what its screen then shows:
// the characters and how they look, the cursor and the pen. Two screens are compared as a reader
// sees them: a blank cell's foreground and boldness cannot be seen, reverse video swaps colours.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

struct VTerm;

namespace limit {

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

// An 80x25 xterm-like terminal (UTF-8, with its alternate screen).
class VtermScreen {
 public:
  VtermScreen();
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void feed(std::string_view bytes);
  Screen snapshot() const;

 private:
  VTerm* vt_;
  struct Callbacks;
  std::unique_ptr<Callbacks> callbacks_;
};

// The screen the bytes give on a new terminal.
Screen screen_after(std::string_view bytes);

}  // namespace limit
