// SPDX-License-Identifier: MIT
// The control sequences the renderer writes, in one place: each one's final byte, a builder
// that writes it in its shortest ECMA-48 form (a count or position of 1 left out), and its
// length, which the cost model reckons with before anything is built. The capability check
// compares the terminal's terminfo entry with these same builders, and the tests' terminal
// model parses the same finals.
#pragma once

#include <stddef.h>

#include <array>
#include <string>
#include <string_view>

namespace terminal::sequences {

constexpr std::string_view CSI = "\x1b[";
// The final bytes of the CSI sequences.
constexpr char CUP = 'H';       // cursor position: row;column
constexpr char CHA = 'G';       // cursor to a column
constexpr char VPA = 'd';       // cursor to a row
constexpr char CUF = 'C';       // cursor forward (right) by n
constexpr char CUB = 'D';       // cursor backward (left) by n
constexpr char CUD = 'B';       // cursor down by n
constexpr char CUU = 'A';       // cursor up by n
constexpr char ECH = 'X';       // erase n cells from the cursor on; the cursor stays
constexpr char EL = 'K';        // erase to the row's end
constexpr char ED = 'J';        // erase in display (2: all of it)
constexpr char DECSTBM = 'r';   // the scroll region: top;bottom
constexpr char SU = 'S';        // scroll up by n within the region
constexpr char SD = 'T';        // scroll down by n
constexpr char IL = 'L';        // insert n lines at the cursor's row
constexpr char DL = 'M';        // delete n lines
constexpr char SGR = 'm';       // the pen's colours and attributes
constexpr char REP = 'b';       // repeat the character just written n times
constexpr char DECSCUSR = 'q';  // the cursor's shape (after a space)
constexpr char SET_MODE = 'h';  // a private mode on (after ?) and off
constexpr char RESET_MODE = 'l';

// Escape sequences of their own.
constexpr std::string_view REVERSE_INDEX = "\x1bM";  // up a row; at the region's top, scrolls
constexpr std::string_view ERASE_SCREEN = "\x1b[2J";
constexpr std::string_view ERASE_TO_END = "\x1b[K";
constexpr std::string_view WHOLE_REGION = "\x1b[r";  // the scroll region back to the screen
constexpr std::string_view SHOW_CURSOR = "\x1b[?25h";
constexpr std::string_view HIDE_CURSOR = "\x1b[?25l";

constexpr int digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// CSI n F, with n that defaults to 1 (CUF, CUB, CUD, CUU, ECH, SU, SD, IL, DL, REP).
void append_counted(std::string& out, int n, char final);
std::string counted(int n, char final);
constexpr int counted_length(int n) { return n == 1 ? 3 : 3 + digits(n); }

// CUP to a row and column counted from 0.
void append_position(std::string& out, int row, int column);
constexpr int position_length(int row, int column) {
  return 3 + (row > 0 ? digits(row + 1) : 0) + (column > 0 ? 1 + digits(column + 1) : 0);
}

// CHA or VPA to a column or row counted from 0.
void append_address(std::string& out, int at, char final);
constexpr int address_length(int at) { return 3 + (at > 0 ? digits(at + 1) : 0); }

// DECSTBM for the rows top to bottom counted from 0 (setting it homes the cursor).
void append_region(std::string& out, int top, int bottom);

// The codes of one SGR sequence (an empty list resets, as 0 does).
struct SgrCodes {
  std::array<unsigned, 8> codes{};
  int count = 0;
  SgrCodes& add(unsigned code) {
    codes[static_cast<size_t>(count++)] = code;
    return *this;
  }
};
void append_sgr(std::string& out, const SgrCodes& codes);
int sgr_length(const SgrCodes& codes);

// DECSCUSR, the cursor's shape (1 blinking block, 3 blinking underline, 0 the terminal's own).
void append_cursor_shape(std::string& out, unsigned shape);

}  // namespace terminal::sequences
