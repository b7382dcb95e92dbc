// SPDX-License-Identifier: MIT
#include "tests/support/screen_rows.h"

namespace emu {

// Turns cells of the emulated text screen into strings for checks. screen_row() and row_text()
// both trim the end of a row, but only the latter drops cleared cells as well, and line_in_row()
// builds on it to read a line number back. row_attributes() and the row_chars() below return one
// byte per cell, untrimmed.
std::string screen_row(const Machine& machine, int row) {
  std::string text = machine.row_chars(row);
  // For a row of blanks npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string screen_text(const Machine& machine) {
  std::string text;
  for (int row = 0; row < 25; ++row) {
    if (row > 0) text += '\n';
    text += screen_row(machine, row);
  }
  return text;
}

std::string row_attributes(const Machine& machine, int row) {
  std::string attrs;
  for (int column = 0; column < 80; ++column)
    attrs.push_back(static_cast<char>(machine.cell(row, column).attr));
  return attrs;
}

std::string row_text(int row, const Machine& machine) {
  std::string text = machine.row_chars(row);
  // The explicit length 2 is needed, as the string would otherwise end before the 00h.
  const size_t end = text.find_last_not_of(std::string(" \0", 2));
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

std::string row_chars(int row, int first, int count, const Machine& machine) {
  std::string out;
  for (int c = first; c < first + count; ++c)
    out.push_back(static_cast<char>(machine.cell(row, c).ch));
  return out;
}

int line_in_row(int row, const Machine& machine) {
  static constexpr char PREFIX[] = "Zeile ";
  const std::string text = row_text(row, machine);
  const size_t digits = sizeof PREFIX - 1;
  // stoi throws when it finds no number and would accept a sign, so a digit is required first:
  // "Zeile 12" has '1' at index 6 and gives 12.
  if (text.rfind(PREFIX, 0) != 0 || text.size() == digits || text[digits] < '0' ||
      text[digits] > '9')
    return -1;
  return std::stoi(text.substr(digits));
}

}  // namespace emu
