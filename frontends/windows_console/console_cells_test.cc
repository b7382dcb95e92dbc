// SPDX-License-Identifier: MIT
#include "frontends/windows_console/console_cells.h"

#include <gtest/gtest.h>

namespace {

using windows_console::console_attributes;
using windows_console::console_image;
using windows_console::UNDERSCORE;

// Checks the attribute translation on its own, then whole images taken from an emulated machine.
// The image tests share the machine that emu::machine() returns, so each resets it to the display
// it needs before it writes cells into video memory and sets the cursor. A cell is two bytes, the
// character and then its attribute, so row 24, column 79 starts at byte (24 * 80 + 79) * 2 = 3998.
void put(emu::Machine& m, uint16_t segment, int row, int column, uint8_t ch, uint8_t attr) {
  uint8_t* video = m.video_bytes(segment);
  video[(row * 80 + column) * 2] = ch;
  video[(row * 80 + column) * 2 + 1] = attr;
}

TEST(ConsoleCells, ColourAttributesGoOverAsTheyAreBlinkAsBrightBackground) {
  for (const int attr : {0x07, 0x1F, 0x4E, 0xCE, 0xF1, 0x00}) {
    EXPECT_EQ(console_attributes(static_cast<uint8_t>(attr), false), attr);
  }
}

TEST(ConsoleCells, MonochromeShowsGreyWhiteReverseUnderlinedOrNothing) {
  EXPECT_EQ(console_attributes(0x07, true), 0x07);
  EXPECT_EQ(console_attributes(0x0F, true), 0x0F);
  EXPECT_EQ(console_attributes(0x1F, true), 0x0F);  // a colour background shows as black
  EXPECT_EQ(console_attributes(0x70, true), 0x70);
  EXPECT_EQ(console_attributes(0x78, true), 0x70);  // reverse is never brightened
  // Attribute 01h means underlined on a monochrome adapter, not blue, so it becomes grey with the
  // underscore bit; 09h adds the intensity bit and becomes white.
  EXPECT_EQ(console_attributes(0x01, true), 0x07 | UNDERSCORE);
  EXPECT_EQ(console_attributes(0x09, true), 0x0F | UNDERSCORE);
  EXPECT_EQ(console_attributes(0x00, true), 0x00);
}

TEST(ConsoleCells, TheImageHasTheGlyphsOfTheShownMemoryAndTheCursor) {
  emu::Machine& m = emu::machine();
  m.reset(emu::Display::ega_colour);
  put(m, VIDEO_COLOUR, 0, 0, 0xDA, 0x1F);  // ┌
  put(m, VIDEO_COLOUR, 0, 1, 0x00, 0x1F);  // cleared by the page: a blank
  // 18h is a control code in ASCII but an up arrow in video memory, so low bytes need glyphs too.
  put(m, VIDEO_COLOUR, 24, 79, 0x18, 0x4E);
  m.cursor_start = 0x20;  // hidden
  windows_console::ConsoleImage image = console_image(m);
  EXPECT_EQ(image.cells[0].ch, u'\u250C');
  EXPECT_EQ(image.cells[0].attributes, 0x1F);
  EXPECT_EQ(image.cells[1].ch, u' ');
  EXPECT_EQ(image.cells[1].attributes, 0x1F);
  EXPECT_EQ(image.cells[24 * 80 + 79].ch, u'\u2191');
  EXPECT_FALSE(image.cursor.visible);

  // This start line lacks the 20h bit, so the cursor shows again; its size is 200 / 14 = 14
  // percent in whole numbers.
  m.cursor_row = 24, m.cursor_column = 34, m.cursor_start = 12, m.cursor_end = 13;
  image = console_image(m);
  ASSERT_TRUE(image.cursor.visible);
  EXPECT_EQ(image.cursor.row, 24);
  EXPECT_EQ(image.cursor.column, 34);
  EXPECT_EQ(image.cursor.size, 2 * 100 / 14);  // two of the EGA cell's 14 lines
  m.cursor_start = 0, m.cursor_end = 13;
  EXPECT_EQ(console_image(m).cursor.size, 100);
}

TEST(ConsoleCells, AMonochromeScreenIsReadFromItsOwnMemory) {
  emu::Machine& m = emu::machine();
  m.reset(emu::Display::mda);
  // A decoy: an image read from colour memory would have C here instead of M.
  put(m, VIDEO_COLOUR, 0, 0, 'C', 0x1F);
  put(m, VIDEO_MONO, 0, 0, 'M', 0x70);
  put(m, VIDEO_MONO, 0, 1, 'x', 0x00);  // black on black: nothing to see
  const windows_console::ConsoleImage image = console_image(m);
  EXPECT_EQ(image.cells[0].ch, u'M');
  EXPECT_EQ(image.cells[0].attributes, 0x70);
  EXPECT_EQ(image.cells[1].ch, u' ');
}

}  // namespace
