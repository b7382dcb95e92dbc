// SPDX-License-Identifier: MIT
#include "frontends/terminal/control_sequences.h"

namespace terminal::sequences {
namespace {

void append_number(std::string& out, int n) { out += std::to_string(n); }

}  // namespace

void append_counted(std::string& out, int n, char final) {
  out += CSI;
  // Only 1 is dropped, so a 0 is still written; 10 with CUF gives CSI 10C, five bytes, as
  // counted_length(10) reckons.
  if (n != 1) append_number(out, n);
  out += final;
}

std::string counted(int n, char final) {
  std::string out;
  append_counted(out, n, final);
  return out;
}

void append_position(std::string& out, int row, int column) {
  out += CSI;
  if (row > 0) append_number(out, row + 1);
  // The semicolon goes in even when the row was left out, or the column would be read as a row:
  // row 0, column 5 gives CSI ;6H.
  if (column > 0) {
    out += ';';
    append_number(out, column + 1);
  }
  out += CUP;
}

void append_address(std::string& out, int at, char final) {
  out += CSI;
  if (at > 0) append_number(out, at + 1);
  out += final;
}

void append_region(std::string& out, int top, int bottom) {
  out += CSI;
  if (top > 0) append_number(out, top + 1);
  out += ';';
  // The bottom is written even for row 0; rows 0 to 23 give CSI ;24r.
  append_number(out, bottom + 1);
  out += DECSTBM;
}

void append_sgr(std::string& out, const SgrCodes& codes) {
  out += CSI;
  for (int i = 0; i < codes.count; ++i) {
    if (i > 0) out += ';';
    out += std::to_string(codes.codes[static_cast<size_t>(i)]);
  }
  out += SGR;
}

int sgr_length(const SgrCodes& codes) {
  // CSI and the final byte make 3, plus a semicolon between codes; an empty list has none, hence
  // the guard against -1. Codes 0, 97, 44 take 3 + 2 + 5 = 10 bytes.
  int length = 3 + (codes.count > 0 ? codes.count - 1 : 0);
  for (int i = 0; i < codes.count; ++i)
    length += digits(static_cast<int>(codes.codes[static_cast<size_t>(i)]));
  return length;
}

void append_cursor_shape(std::string& out, unsigned shape) {
  out += CSI;
  out += std::to_string(shape);
  out += ' ';
  out += DECSCUSR;
}

}  // namespace terminal::sequences
