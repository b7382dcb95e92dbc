// SPDX-License-Identifier: MIT
#include "tests/listview/listview_fixture.h"

#include "tests/support/screen_rows.h"

namespace listview_test {

// Compares the emulated screen with an expected page and supplies the text of the status row. The
// first row that differs comes back as a message, so a test that expects an empty string prints
// the cause when it fails.
std::string page_mismatch(int first, int count, uint8_t cleared_attr) {
  const emu::Machine& m = emu::machine();
  for (int row = 0; row < count; ++row) {
    if (emu::line_in_row(row) != first + row)
      return "row " + std::to_string(row) + " shows \"" + emu::screen_row(m, row) +
             "\", not line " + std::to_string(first + row);
  }
  // With a count of 7, rows 7 to 23 must be cleared; with 24 nothing is left to check. Row 24, the
  // status row, stays out.
  for (int row = count; row < 24; ++row) {
    for (int column = 0; column < 80; ++column) {
      if (m.cell(row, column) != emu::Cell{0x00, cleared_attr})
        return "row " + std::to_string(row) + " is not cleared: \"" + emu::screen_row(m, row) +
               "\"";
    }
  }
  return {};
}

std::string status_text() {
  return std::string(
      " Aktive Tasten :      \x18\x19      Pos1      End      Bild\x18/Bild\x19"
      "      ESC= Abbruch ");
}

}  // namespace listview_test
