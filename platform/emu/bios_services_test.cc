// SPDX-License-Identifier: MIT
// The video BIOS and the equipment list: writes, scrolls, cursor and what each display answers.
#include <gtest/gtest.h>

#include "platform/emu/machine.h"

namespace emu {
namespace {

// Default reset selects ega_colour, so these tests work on B800h. The reset assigns a new state to
// the same object, so m stays bound to the machine that the bios functions reach through
// machine().
class Bios : public ::testing::Test {
 protected:
  void SetUp() override { machine().reset(); }
  Machine& m = machine();
};

TEST_F(Bios, ResetLeavesABlankScreenAndTheStartCursor) {
  // Each of these fields is moved off its start value first, so the checks below show that the
  // reset put it back.
  m.colour_memory[0] = 'x';
  m.cursor_row = 5;
  m.mode_control = 9;
  m.keyboard.push_back('k');
  m.reset(Display::cga, false);
  for (uint16_t segment : {VIDEO_COLOUR, VIDEO_MONO}) {
    EXPECT_EQ(m.cell_at(segment, 0, 0), (Cell{0x20, 0x07}));
    EXPECT_EQ(m.cell_at(segment, 24, 79), (Cell{0x20, 0x07}));
  }
  // The last byte of the 16 KB lies far behind the 4000 visible bytes, where cell_at raises a
  // fault, so the array is read directly. Its index 16383 is odd, which makes it an attribute.
  EXPECT_EQ(m.colour_memory[Machine::VIDEO_BYTES - 1], 0x07);
  const BiosCursor cursor = bios_read_cursor();
  EXPECT_EQ(cursor.row, 0);
  EXPECT_EQ(cursor.column, 0);
  EXPECT_EQ(cursor.start_line, 6);
  EXPECT_EQ(cursor.end_line, 7);
  EXPECT_TRUE(m.keyboard.empty());
  // This asks whether the optional is empty; a stored 0 would fail.
  EXPECT_FALSE(m.mode_control);
  // A new Machine starts with a null devices pointer, so reset must aim it at the machine's own
  // memory devices after the assignment.
  EXPECT_EQ(m.devices, &m.memory);
  EXPECT_FALSE(m.mouse_installed);
  EXPECT_EQ(m.records_start, 45);
}

TEST_F(Bios, CursorShapeAndPosition) {
  bios_set_cursor_shape(0x20, 0x00);
  bios_set_cursor(24, 34);
  const BiosCursor cursor = bios_read_cursor();
  EXPECT_EQ(cursor.row, 24);
  EXPECT_EQ(cursor.column, 34);
  EXPECT_EQ(cursor.start_line, 0x20);
  EXPECT_EQ(cursor.end_line, 0x00);
  // Bit 5 of the start line (20h) hides the cursor.
  EXPECT_FALSE(m.cursor_visible());
  EXPECT_EQ(m.counters.bios_set_cursor, 1);
}

TEST_F(Bios, ScrollWithZeroLinesBlanksOnlyTheWindow) {
  m.colour_memory[(2 * 80 + 3) * 2] = 'q';
  // Zero lines means the full window height, here 3 for rows 1 to 3. Each source row then lies
  // below the window, so every cell inside is blanked.
  bios_scroll_up(0, 0x1F, 1, 2, 3, 4);
  // The loops cover the window and a frame one cell wide around it, so a bound that is off by one
  // shows up.
  for (int row = 0; row <= 4; ++row) {
    for (int column = 1; column <= 5; ++column) {
      const bool inside = row >= 1 && row <= 3 && column >= 2 && column <= 4;
      EXPECT_EQ(m.cell(row, column), inside ? (Cell{0x20, 0x1F}) : (Cell{0x20, 0x07}))
          << row << "," << column;
    }
  }
  bios_scroll_up(0, 0x4E, 0, 0, 24, 79);
  EXPECT_EQ(m.cell(0, 0), (Cell{0x20, 0x4E}));
  EXPECT_EQ(m.cell(24, 79), (Cell{0x20, 0x4E}));
  EXPECT_EQ(m.counters.bios_scroll, 2);
}

TEST_F(Bios, ScrollByLinesMovesTheWindowUp) {
  for (int row = 0; row < 5; ++row)
    m.colour_memory[(row * 80 + 1) * 2] = static_cast<uint8_t>('0' + row);
  // Row 1 takes row 3 and row 2 takes row 4. Rows 3 and 4 would need rows 5 and 6, past the bottom
  // of the window, so they become blanks with attribute 30h.
  bios_scroll_up(2, 0x30, 1, 1, 4, 1);
  EXPECT_EQ(m.cell(0, 1).ch, '0');  // above the window
  EXPECT_EQ(m.cell(1, 1).ch, '3');
  EXPECT_EQ(m.cell(2, 1).ch, '4');
  EXPECT_EQ(m.cell(3, 1), (Cell{0x20, 0x30}));
  EXPECT_EQ(m.cell(4, 1), (Cell{0x20, 0x30}));
}

TEST_F(Bios, WriteCharAttrWrapsAndLeavesTheCursor) {
  // The cursor gives byte offset (2 * 80 + 78) * 2 = 476. The three cells start at 476, 478 and
  // 480, and 480 is row 3, column 0.
  bios_set_cursor(2, 78);
  bios_write_char_attr(0x07, 0x4E, 3);  // a control byte is a glyph here
  EXPECT_EQ(m.cell(2, 78), (Cell{0x07, 0x4E}));
  EXPECT_EQ(m.cell(2, 79), (Cell{0x07, 0x4E}));
  EXPECT_EQ(m.cell(3, 0), (Cell{0x07, 0x4E}));
  EXPECT_EQ(m.cell(3, 1), (Cell{0x20, 0x07}));
  EXPECT_EQ(m.cursor_row, 2);
  EXPECT_EQ(m.cursor_column, 78);
  // Only console_put counts bells, and the BIOS write does not pass through it.
  EXPECT_EQ(m.bells, 0);
  EXPECT_EQ(m.counters.bios_write_char_attr, 1);
}

TEST_F(Bios, WriteCharKeepsTheAttributes) {
  bios_set_cursor(0, 0);
  // The first cell gets an attribute other than the blank 07h, so the next write has two different
  // attributes to keep.
  bios_write_char_attr(' ', 0x1F, 1);
  bios_write_char('A', 2);
  EXPECT_EQ(m.cell(0, 0), (Cell{'A', 0x1F}));
  EXPECT_EQ(m.cell(0, 1), (Cell{'A', 0x07}));
  EXPECT_EQ(m.cursor_column, 0);
}

TEST_F(Bios, BorderTakesTheLowFourBits) {
  bios_set_border(0x31);
  EXPECT_EQ(m.border_colour, 0x01);
}

struct DisplayCase {
  Display display;
  EgaInfo answer;  // to the preset {00h, 10h}
  uint16_t mode_bits;
  uint16_t segment;
};

class Displays : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(Displays, AnswerAndActiveSegment) {
  const DisplayCase& c = GetParam();
  Machine& m = machine();
  m.reset(c.display);
  // The preset size 10h differs from the EGA answer 03h. An adapter without an EGA BIOS hands the
  // preset back, so the size tells whether the call was answered.
  const EgaInfo info = bios_ega_info({0x00, 0x10});
  EXPECT_EQ(info.mono_flag, c.answer.mono_flag);
  EXPECT_EQ(info.memory_size, c.answer.memory_size);
  // The word is 21h for colour and 31h for mono; the shift drops the diskette bit.
  EXPECT_EQ((bios_equipment() >> 4) & 3, c.mode_bits);
  EXPECT_EQ(m.active_segment(), c.segment);
  bios_write_char_attr('E', 0x70, 1);
  EXPECT_EQ(m.cell_at(c.segment, 0, 0), (Cell{'E', 0x70}));
  const uint16_t other = c.segment == VIDEO_MONO ? VIDEO_COLOUR : VIDEO_MONO;
  EXPECT_EQ(m.cell_at(other, 0, 0), (Cell{0x20, 0x07}));
}

// Mode bits and segment pair each EGA display with a plain adapter, and only the EGA answer
// separates the two.
INSTANTIATE_TEST_SUITE_P(
    Bios, Displays,
    ::testing::Values(DisplayCase{Display::ega_colour, {0x00, 0x03}, 2, VIDEO_COLOUR},
                      DisplayCase{Display::ega_mono, {0x01, 0x03}, 3, VIDEO_MONO},
                      DisplayCase{Display::cga, {0x00, 0x10}, 2, VIDEO_COLOUR},
                      DisplayCase{Display::mda, {0x00, 0x10}, 3, VIDEO_MONO}));

TEST(DisplayNames, ParseTheFourNames) {
  EXPECT_EQ(parse_display("ega-colour"), Display::ega_colour);
  EXPECT_EQ(parse_display("ega-mono"), Display::ega_mono);
  EXPECT_EQ(parse_display("cga"), Display::cga);
  EXPECT_EQ(parse_display("mda"), Display::mda);
  EXPECT_EQ(parse_display("vga"), std::nullopt);
}

}  // namespace
}  // namespace emu
