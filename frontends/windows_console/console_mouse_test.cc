// SPDX-License-Identifier: MIT
#include "frontends/windows_console/console_mouse.h"

#include <gtest/gtest.h>

namespace {

using windows_console::ConsoleMouse;
using windows_console::MouseCounter;

constexpr uint32_t LEFT = 1, RIGHT = 2, MOVED = 1, WHEELED = 4;

uint32_t wheel(int delta) { return static_cast<uint32_t>(static_cast<uint16_t>(delta)) << 16; }

TEST(ConsoleMouse, PressesReleasesAndDragsAreWhatTheDriverCounts) {
  emu::Machine& m = emu::machine();
  m.reset();
  MouseCounter counter;
  const terminal::View view;
  counter.apply({40, 12, LEFT, 0}, m, view);
  EXPECT_EQ(m.buttons[0].presses, 1);
  EXPECT_TRUE(m.buttons[0].down);
  counter.apply({42, 14, LEFT, MOVED}, m, view);  // a drag of two columns and two rows
  EXPECT_EQ(m.motion_horizontal, 16);
  EXPECT_EQ(m.motion_vertical, 32);
  counter.apply({42, 14, 0, 0}, m, view);
  EXPECT_FALSE(m.buttons[0].down);
  counter.apply({50, 20, 0, MOVED}, m, view);  // a hover moves nothing
  EXPECT_EQ(m.motion_vertical, 32);
  counter.apply({50, 20, RIGHT, 0}, m, view);
  counter.apply({50, 20, LEFT | RIGHT, 0}, m, view);  // the left comes down too
  EXPECT_EQ(m.buttons[1].presses, 1);
  EXPECT_EQ(m.buttons[0].presses, 2);
}

TEST(ConsoleMouse, TheWheelMovesARowPerNotch) {
  emu::Machine& m = emu::machine();
  m.reset();
  MouseCounter counter;
  counter.apply({0, 0, wheel(-240), WHEELED}, m, terminal::View{});  // two notches towards the user
  EXPECT_EQ(m.motion_vertical, 32);
  counter.apply({0, 0, wheel(120), WHEELED}, m, terminal::View{});
  EXPECT_EQ(m.motion_vertical, 16);
  counter.apply({0, 0, wheel(30), WHEELED}, m, terminal::View{});  // a fine wheel's part of one
  EXPECT_EQ(m.motion_vertical, 0);
}

TEST(ConsoleMouse, CellsAroundACentredScreenCountFromItsEdge) {
  emu::Machine& m = emu::machine();
  m.reset();
  MouseCounter counter;
  terminal::View view;
  view.left = 20;
  view.top = 5;
  counter.apply({0, 0, LEFT, 0}, m, view);       // left of and above the screen: (0, 0)
  counter.apply({21, 6, LEFT, MOVED}, m, view);  // the screen's cell (1, 1)
  EXPECT_EQ(m.motion_horizontal, 8);
  EXPECT_EQ(m.motion_vertical, 16);
}

}  // namespace
