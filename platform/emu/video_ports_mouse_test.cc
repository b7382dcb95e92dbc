// SPDX-License-Identifier: MIT
// Video memory writes and their faults, the colour adapter's ports, the mouse driver.
#include <gtest/gtest.h>

#include "platform/emu/machine.h"

namespace emu {
namespace {

// Checks the emulated video memory, adapter ports and mouse driver by calling the platform
// services and reading the machine's state back. The tests share one machine, so each starts from
// a reset; two of them reset again to choose another display or leave out the mouse driver.
// Accesses the hardware does not allow are expected to throw a Fault.
class Hardware : public ::testing::Test {
 protected:
  void SetUp() override { machine().reset(); }
  Machine& m = machine();
};

TEST_F(Hardware, VideoWritesLandLittleEndianAndAreCounted) {
  video_write_word(VIDEO_COLOUR, 160, 0x1F41);
  video_write_byte(VIDEO_MONO, 1, 0x70);
  video_fill(VIDEO_COLOUR, 0, 0x4E20, 8192);  // the whole 16 KB
  video_write_word(VIDEO_COLOUR, 162, 0x1F42);
  // Offset 160 is row 1, column 0, since a row takes 80 cells of 2 bytes. Its first value was
  // overwritten by the fill, while the cell at 162 was written afterwards and keeps its own.
  EXPECT_EQ(m.cell_at(VIDEO_COLOUR, 1, 0), (Cell{0x20, 0x4E}));
  EXPECT_EQ(m.cell_at(VIDEO_COLOUR, 1, 1), (Cell{'B', 0x1F}));
  EXPECT_EQ(m.colour_memory[Machine::VIDEO_BYTES - 1], 0x4E);
  EXPECT_EQ(m.cell_at(VIDEO_MONO, 0, 0), (Cell{0x20, 0x70}));
  // A fill counts one write per word, not per call or byte: 8192 for the fill and 3 for the single
  // writes.
  EXPECT_EQ(m.counters.video_writes, 3 + 8192);
}

TEST_F(Hardware, OutOfRangeVideoWritesFault) {
  EXPECT_THROW(video_write_byte(VIDEO_COLOUR, 16384, 0), Fault);
  EXPECT_THROW(video_write_word(VIDEO_MONO, 16383, 0), Fault);
  // The fill's end is what counts: 2 + 8192 * 2 = 16386, past the 16384 bytes, although its start
  // is in range.
  EXPECT_THROW(video_fill(VIDEO_COLOUR, 2, 0, 8192), Fault);
  EXPECT_THROW(video_write_byte(0xA000, 0, 0), Fault);
  EXPECT_THROW(video_fill(0xB900, 0, 0, 1), Fault);
  EXPECT_NO_THROW(video_write_word(VIDEO_MONO, 16382, 0));
  // An empty fill at the very end touches no byte: 16384 + 0 does not exceed the limit.
  EXPECT_NO_THROW(video_fill(VIDEO_COLOUR, 16384, 0, 0));
}

TEST_F(Hardware, RetraceComesWithinTwoReads) {
  for (int wait = 0; wait < 3; ++wait) {
    int reads = 0;
    while ((port_read(PORT_CGA_STATUS) & 0x08) == 0) ASSERT_LT(++reads, 2);
  }
  // Retrace also goes again, so the bit is seen as 0 as well.
  const uint8_t a = port_read(PORT_CGA_STATUS), b = port_read(PORT_CGA_STATUS);
  EXPECT_NE(a & 0x08, b & 0x08);
  // Three waits take at least one read each, and the two reads above make 5.
  EXPECT_GE(m.counters.retrace_polls, 5);
}

TEST_F(Hardware, MonochromeAdapterHasNoColourStatusPort) {
  m.reset(Display::mda);
  EXPECT_EQ(port_read(PORT_CGA_STATUS), 0xFF);
  // The poll is counted before the monochrome answer is chosen, so this read counts too.
  EXPECT_EQ(m.counters.retrace_polls, 1);
}

TEST_F(Hardware, ModeControlIsKeptOtherPortsFault) {
  port_write(PORT_CGA_MODE_CONTROL, 0x09);
  EXPECT_EQ(m.mode_control, 0x09);
  EXPECT_TRUE(m.blink_disabled());
  EXPECT_THROW(port_write(0x3D9, 0), Fault);
  EXPECT_THROW(port_read(0x3BA), Fault);
  EXPECT_THROW(port_read(PORT_CGA_MODE_CONTROL), Fault);
}

TEST_F(Hardware, ResetAnswersAndClearsTheCounters) {
  m.mouse_press(0);
  m.mouse_move(30, 40);
  EXPECT_EQ(mouse_reset(), 0xFFFF);
  EXPECT_FALSE(m.mouse_pending());
  EXPECT_EQ(mouse_press_info(0).count, 0);
  EXPECT_EQ(mouse_motion().vertical, 0);
}

TEST_F(Hardware, PressInfoReportsStateAndClearsItsButtonOnly) {
  m.mouse_press(0);
  m.mouse_press(0);
  m.mouse_release(0);
  m.mouse_press(1);
  MousePress left = mouse_press_info(0);
  EXPECT_EQ(left.buttons, 2);  // only the right button is held
  EXPECT_EQ(left.count, 2);
  EXPECT_EQ(mouse_press_info(0).count, 0);
  // Reading the left button's presses must leave the right one's count alone, or its click would
  // be lost.
  EXPECT_TRUE(m.mouse_pending());  // the right press is still counted
  MousePress right = mouse_press_info(1);
  EXPECT_EQ(right.count, 1);
  EXPECT_FALSE(m.mouse_pending());
}

TEST_F(Hardware, MotionIsReadOnceAndSaturates) {
  m.mouse_move(5, -12);
  m.mouse_move(0, 1);
  EXPECT_TRUE(m.mouse_pending());
  MouseMotion motion = mouse_motion();
  EXPECT_EQ(motion.horizontal, 5);
  // Moves add up between reads: -12 + 1 = -11.
  EXPECT_EQ(motion.vertical, -11);
  EXPECT_FALSE(m.mouse_pending());
  EXPECT_EQ(mouse_motion().vertical, 0);
  m.mouse_move(40000, -40000);
  motion = mouse_motion();
  // The machine accumulates beyond 16 bits, and the read clamps 40000 to 32767 instead of letting
  // it wrap to a negative number.
  EXPECT_EQ(motion.horizontal, 32767);
  EXPECT_EQ(motion.vertical, -32768);
}

TEST_F(Hardware, WithoutADriverNothingAnswers) {
  m.reset(Display::ega_colour, false);
  m.mouse_click(0);
  m.mouse_move(0, 50);
  EXPECT_EQ(mouse_reset(), 0x0000);
  EXPECT_FALSE(m.mouse_pending());
  EXPECT_EQ(mouse_press_info(0).count, 0);
  EXPECT_EQ(mouse_motion().vertical, 0);
}

}  // namespace
}  // namespace emu
