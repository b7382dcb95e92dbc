// SPDX-License-Identifier: MIT
#include "frontends/terminal/mouse_tracker.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

namespace terminal {
namespace {

class MouseTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override { machine.reset(); }
  void report(unsigned code, int column, int row, bool release = false) {
    tracker.apply(MouseReport{code, column, row, release}, machine);
  }
  // What the driver's function 0Bh would answer, and clears.
  int take_vertical() { return std::exchange(machine.motion_vertical, 0); }
  emu::Machine machine;
  MouseTracker tracker;
};

TEST_F(MouseTrackerTest, PressesAreCountedPerButtonAndTheStateKept) {
  report(0, 10, 5);
  report(0, 10, 5, true);
  report(0, 10, 5);
  EXPECT_EQ(machine.buttons[0].presses, 2);
  EXPECT_TRUE(machine.buttons[0].down);
  report(2, 10, 5);  // xterm's right button is the driver's button 1
  report(1, 10, 5);  // the middle button: a two-button driver does not see it
  EXPECT_EQ(machine.buttons[1].presses, 1);
  EXPECT_TRUE(machine.buttons[1].down);
  report(2, 10, 5, true);
  EXPECT_FALSE(machine.buttons[1].down);
  report(3, 10, 5, true);  // X10 does not say which button went up: both are up
  EXPECT_FALSE(machine.buttons[0].down);
  EXPECT_EQ(machine.buttons[0].presses, 2);
  EXPECT_EQ(machine.motion_horizontal, 0);
  EXPECT_EQ(machine.motion_vertical, 0);
}

TEST_F(MouseTrackerTest, MotionIsCountedInMickeysOnlyWhileAButtonIsHeld) {
  report(35, 40, 12);  // a hover (a terminal that reports one all the same): nothing
  report(35, 40, 20);
  EXPECT_FALSE(machine.mouse_pending());
  report(0, 10, 5);  // a press somewhere else: a press, no motion
  EXPECT_EQ(machine.buttons[0].presses, 1);
  EXPECT_EQ(machine.motion_vertical, 0);
  EXPECT_EQ(machine.motion_horizontal, 0);
  report(32, 11, 5);  // dragging with the left button down moves, and presses nothing
  EXPECT_EQ(machine.motion_horizontal, MICKEYS_PER_COLUMN);
  report(32, 11, 7);
  EXPECT_EQ(machine.motion_vertical, 2 * MICKEYS_PER_ROW);
  EXPECT_EQ(machine.buttons[0].presses, 1);
  report(0, 11, 7, true);
  report(35, 11, 2);  // after the release the pointer moves freely again
  report(2, 30, 1);   // and the right button, pressed far away, moves nothing
  EXPECT_EQ(machine.motion_vertical, 2 * MICKEYS_PER_ROW);
  EXPECT_EQ(machine.motion_horizontal, MICKEYS_PER_COLUMN);
  EXPECT_EQ(machine.buttons[1].presses, 1);
}

// In a terminal larger than the screen the cells are the screen's: a drag out of the screen
// stops at its edge.
TEST_F(MouseTrackerTest, TerminalCellsMapToTheScreensCells) {
  const View centred{0, ROWS, 2, 10, false};
  tracker.apply(MouseReport{0, 11, 3, false}, machine, centred);  // the screen's cell (0, 0)
  tracker.apply(MouseReport{32, 5, 3, false}, machine, centred);  // left of the screen
  EXPECT_EQ(machine.motion_horizontal, 0);
  tracker.apply(MouseReport{32, 5, 4, false}, machine, centred);
  EXPECT_EQ(machine.motion_vertical, MICKEYS_PER_ROW);
  tracker.apply(MouseReport{32, 12, 1, false}, machine, centred);  // above it: row 0 again
  EXPECT_EQ(machine.motion_horizontal, MICKEYS_PER_COLUMN);
  EXPECT_EQ(machine.motion_vertical, 0);
}

TEST_F(MouseTrackerTest, OneRowOfMotionOrOneWheelNotchPassesTheProgramsThreshold) {
  constexpr int16_t THRESHOLD = 10;  // read_key's: more than this many mickeys is a move
  report(64, 5, 5);                  // wheel up: away from the user
  EXPECT_LT(take_vertical(), -THRESHOLD);
  report(65, 5, 5);
  EXPECT_GT(take_vertical(), THRESHOLD);
  report(0, 5, 5);  // a drag by one row
  report(32, 5, 6);
  EXPECT_GT(take_vertical(), THRESHOLD);
}

// Where the program pages, a notch is PgDn or PgUp (none while a field shows its cursor); the
// sideways wheel moves the mouse as before.
TEST_F(MouseTrackerTest, InAPagingProgramANotchTurnsAPage) {
  MouseTracker paging(WheelTurns::pages);
  const auto keys = [&] {
    std::deque<uint8_t> typed;
    std::swap(typed, machine.keyboard);
    return std::vector<uint8_t>(typed.begin(), typed.end());
  };
  machine.cursor_start = 0x20;  // hidden, as while a page is read
  paging.apply(MouseReport{65, 5, 5, false}, machine);
  EXPECT_EQ(keys(), (std::vector<uint8_t>{0x00, 0x51}));
  paging.apply(MouseReport{64, 5, 5, false}, machine);
  EXPECT_EQ(keys(), (std::vector<uint8_t>{0x00, 0x49}));
  EXPECT_EQ(take_vertical(), 0);
  machine.cursor_start = 6;  // a field is typed
  paging.apply(MouseReport{65, 5, 5, false}, machine);
  EXPECT_TRUE(keys().empty());
  EXPECT_FALSE(machine.mouse_pending());
}

}  // namespace
}  // namespace terminal
