// SPDX-License-Identifier: MIT
// The teletype rules of DOS console output (02h and handle 1).
#include <gtest/gtest.h>

#include <string>

#include "platform/emu/machine.h"

namespace emu {
namespace {

// One output run: the cursor before it, the bytes sent, and the cursor, cells and bells expected
// after it.
struct TeletypeCase {
  const char* name;
  uint8_t row, column;  // cursor before the output
  std::string bytes;
  uint8_t end_row, end_column;
  // Cells expected afterwards: (row, column, char, attr).
  std::vector<std::tuple<int, int, uint8_t, uint8_t>> cells;
  // The default lets the cases without a bell leave this out.
  int bells = 0;
};

class Teletype : public ::testing::TestWithParam<TeletypeCase> {};

TEST_P(Teletype, DrawsAndMovesTheCursor) {
  const TeletypeCase& c = GetParam();
  Machine& m = machine();
  m.reset(Display::ega_colour);
  // Every cell gets an attribute of its own row, so kept and scrolled attributes show.
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      // Row 3 becomes 'd' with 13h and row 24 becomes 'y' with 28h, so a cell's content names the
      // row it came from, even after a scroll.
      m.colour_memory[(row * 80 + column) * 2] = static_cast<uint8_t>('a' + row);
      m.colour_memory[(row * 80 + column) * 2 + 1] = static_cast<uint8_t>(0x10 + row);
    }
  }
  bios_set_cursor(c.row, c.column);
  for (char ch : c.bytes) dos_write_char(static_cast<uint8_t>(ch));

  EXPECT_EQ(m.cursor_row, c.end_row);
  EXPECT_EQ(m.cursor_column, c.end_column);
  for (const auto& [row, column, ch, attr] : c.cells) {
    EXPECT_EQ(m.cell(row, column), (Cell{ch, attr})) << "cell " << row << "," << column;
  }
  EXPECT_EQ(m.bells, c.bells);
  // The log takes each byte before the teletype rules act on it, so a TAB stays one byte here
  // although it draws several spaces.
  EXPECT_EQ(std::string(m.console_output.begin(), m.console_output.end()), c.bytes);
}

// A wrap happens as soon as column 79 is filled: 'X' at (3,79) leaves the cursor at (4,0), where
// 'Y' keeps that row's 14h. At the bottom the same wrap scrolls, so 'Z' drawn at (24,79) ends up
// at (23,79). The new bottom row takes its attribute from the cursor's column in row 24 before the
// move, which is 28h. A TAB from column 3 draws five spaces, in columns 3 to 7, and stops at 8.
INSTANTIATE_TEST_SUITE_P(
    Console, Teletype,
    ::testing::Values(
        TeletypeCase{"printable_keeps_attribute",
                     3,
                     10,
                     "AB",
                     3,
                     12,
                     {{3, 10, 'A', 0x13}, {3, 11, 'B', 0x13}, {3, 12, 'd', 0x13}}},
        TeletypeCase{"cr_goes_to_column_0", 3, 10, "x\r", 3, 0, {{3, 10, 'x', 0x13}}},
        TeletypeCase{"lf_keeps_the_column", 3, 10, "\n", 4, 10, {{3, 10, 'd', 0x13}}},
        TeletypeCase{"bs_moves_left_without_erasing", 3, 10, "\b", 3, 9, {{3, 9, 'd', 0x13}}},
        TeletypeCase{"bs_at_column_0_stays", 3, 0, "\b", 3, 0, {}},
        TeletypeCase{"bell_rings_and_draws_nothing", 3, 10, "\a", 3, 10, {{3, 10, 'd', 0x13}}, 1},
        TeletypeCase{"tab_to_the_next_multiple_of_8",
                     3,
                     3,
                     "\t",
                     3,
                     8,
                     {{3, 3, ' ', 0x13}, {3, 7, ' ', 0x13}, {3, 8, 'd', 0x13}}},
        TeletypeCase{
            "wrap_at_column_80", 3, 79, "XY", 4, 1, {{3, 79, 'X', 0x13}, {4, 0, 'Y', 0x14}}},
        TeletypeCase{
            "lf_at_the_bottom_scrolls",
            24,
            5,
            "\n",
            24,
            5,
            {{0, 0, 'b', 0x11}, {23, 0, 'y', 0x28}, {24, 0, ' ', 0x28}, {24, 79, ' ', 0x28}}},
        TeletypeCase{"wrap_at_the_bottom_scrolls",
                     24,
                     79,
                     "Z",
                     24,
                     0,
                     {{23, 79, 'Z', 0x28}, {24, 0, ' ', 0x28}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Console, WritesTheActiveDisplay) {
  Machine& m = machine();
  // On this display the active segment is B000h, so the character must land there while the colour
  // memory keeps its blanks.
  m.reset(Display::mda);
  dos_write_char('M');
  EXPECT_EQ(m.cell_at(VIDEO_MONO, 0, 0).ch, 'M');
  EXPECT_EQ(m.cell_at(VIDEO_COLOUR, 0, 0).ch, ' ');
}

}  // namespace
}  // namespace emu
