// SPDX-License-Identifier: MIT
// What the emulated PC's text screen shows, read as text for the tests' checks.
//
//   EXPECT_EQ(emu::line_in_row(0), 24);                 // the page starts at "Zeile 24"
//   EXPECT_EQ(emu::row_chars(24, 34, 6), " Such:");
//   EXPECT_EQ(emu::screen_row(m, 3), "Zeile 3") << emu::screen_text(m);
//
// The helpers with the row first read the one machine of the process unless given another.
#pragma once

#include <string>

#include "platform/emu/machine.h"

namespace emu {

// A row of the active screen as text, trailing blanks removed (cleared cells, 00h, stay).
std::string screen_row(const Machine& machine, int row);
// The 25 rows, each as screen_row, joined with '\n': for failure messages.
std::string screen_text(const Machine& machine);
// The attributes of a row as 80 bytes, to compare with std::string(80, '\x1f') and the like.
std::string row_attributes(const Machine& machine, int row);

// A row's characters with trailing blanks and cleared cells (00h) both removed.
std::string row_text(int row, const Machine& machine = emu::machine());
// The characters of count cells of row from column first.
std::string row_chars(int row, int first, int count, const Machine& machine = emu::machine());
// The line a numbered fixture line ("Zeile 12", fixture::numbered_lines) shows in row: 12; -1
// when the row shows no such line.
int line_in_row(int row, const Machine& machine = emu::machine());

}  // namespace emu
