// SPDX-License-Identifier: MIT
#include "frontends/windows_console/console_mouse.h"

namespace windows_console {
namespace {

constexpr uint32_t LEFT_BIT = 0x1, RIGHT_BIT = 0x2;
constexpr uint32_t MOVED = 0x1, WHEELED = 0x4, HORIZONTALLY_WHEELED = 0x8;
constexpr int LEFT = 0, RIGHT = 1;  // the PC driver's button numbers

}  // namespace

void MouseCounter::apply(const ConsoleMouse& event, emu::Machine& machine,
                         const terminal::View& view) {
  const auto clamp = [](int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
  };
  const Cell cell{clamp(event.column - view.left, 0, terminal::COLUMNS - 1),
                  clamp(event.row - view.top + view.first_row, 0, terminal::ROWS - 1)};
  if (event.flags & (WHEELED | HORIZONTALLY_WHEELED)) {
    // The wheel's delta is signed in the high word: forward (away from the user) is positive.
    const int delta = static_cast<int16_t>(event.buttons >> 16);
    const int size = delta > 0 ? delta : -delta;
    const int notches = size < 120 ? 1 : size / 120;   // a fine wheel's part of a notch is one
    const int steps = delta > 0 ? -notches : notches;  // in rows towards the user
    if (event.flags & WHEELED)
      machine.mouse_move(0, steps * MICKEYS_PER_ROW);
    else
      machine.mouse_move(-steps * MICKEYS_PER_COLUMN, 0);
    return;
  }
  const uint32_t now = event.buttons & (LEFT_BIT | RIGHT_BIT);
  const uint32_t pressed = now & ~held_, released = held_ & ~now;
  if (released & LEFT_BIT) machine.mouse_release(LEFT);
  if (released & RIGHT_BIT) machine.mouse_release(RIGHT);
  if (pressed & LEFT_BIT) machine.mouse_press(LEFT);
  if (pressed & RIGHT_BIT) machine.mouse_press(RIGHT);
  held_ = now;
  if (now == 0) {
    last_.reset();
    return;
  }
  if ((event.flags & MOVED) && last_ && pressed == 0) {
    const int columns = cell.column - last_->column, rows = cell.row - last_->row;
    if (columns != 0 || rows != 0)
      machine.mouse_move(columns * MICKEYS_PER_COLUMN, rows * MICKEYS_PER_ROW);
  }
  last_ = cell;
}

}  // namespace windows_console
