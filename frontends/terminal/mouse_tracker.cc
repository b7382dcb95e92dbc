// SPDX-License-Identifier: MIT
#include "frontends/terminal/mouse_tracker.h"

namespace terminal {
namespace {

constexpr unsigned BUTTON_BITS = 3;
constexpr unsigned MOTION = 32;
constexpr unsigned WHEEL = 64;
constexpr unsigned EXTRA_BUTTONS = 128;

// xterm numbers the buttons left 0, middle 1, right 2; the PC driver left 0, right 1.
constexpr int LEFT = 0;
constexpr int RIGHT = 1;

constexpr uint8_t PAGE_UP = 0x49;
constexpr uint8_t PAGE_DOWN = 0x51;

}  // namespace

void MouseTracker::apply(const MouseReport& report, emu::Machine& machine, const View& view) {
  const auto clamp = [](int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
  };
  const Cell cell{clamp(report.column - 1 - view.left, 0, COLUMNS - 1),
                  clamp(report.row - 1 - view.top + view.first_row, 0, ROWS - 1)};
  const unsigned button = report.code & BUTTON_BITS;
  if (report.code & EXTRA_BUTTONS) return;
  if (report.code & WHEEL) {
    if (wheel_ == WheelTurns::pages && button < 2) {
      // While a field is typed (its cursor shows) the wheel pages nothing.
      if (!machine.cursor_visible()) machine.press(button == 0 ? PAGE_UP : PAGE_DOWN);
      return;
    }
    // A notch is one row: up is away from the user.
    switch (button) {
      case 0: machine.mouse_move(0, -MICKEYS_PER_ROW); break;
      case 1: machine.mouse_move(0, MICKEYS_PER_ROW); break;
      case 2: machine.mouse_move(-MICKEYS_PER_COLUMN, 0); break;
      default: machine.mouse_move(MICKEYS_PER_COLUMN, 0); break;
    }
    return;
  }
  if (report.code & MOTION) {
    if (button == 3) {  // no button held: a hover, which moves nothing
      last_.reset();
      return;
    }
    if (last_) {
      const int columns = cell.column - last_->column;
      const int rows = cell.row - last_->row;
      if (columns != 0 || rows != 0)
        machine.mouse_move(columns * MICKEYS_PER_COLUMN, rows * MICKEYS_PER_ROW);
    }
    last_ = cell;
    return;
  }
  if (report.release) {
    if (button == 0 || button == 3) machine.mouse_release(LEFT);
    if (button == 2 || button == 3) machine.mouse_release(RIGHT);
    last_.reset();
    return;
  }
  last_ = cell;  // a drag is counted from where the button came down
  if (button == 0) machine.mouse_press(LEFT);
  if (button == 2) machine.mouse_press(RIGHT);
}

}  // namespace terminal
