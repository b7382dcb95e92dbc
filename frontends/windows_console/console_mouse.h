// SPDX-License-Identifier: MIT
// The Windows console's mouse events as a PC mouse driver counts them: presses and releases of
// the left and right buttons, and motion in mickeys while a button is held (a drag), the wheel
// one text row per notch. A pointer that merely passes over the window moves nothing.
#pragma once

#include <stdint.h>

#include <optional>

#include "frontends/terminal/screen_view.h"
#include "platform/emu/machine.h"

namespace windows_console {

// The fields of a MOUSE_EVENT_RECORD that matter, with the console's own values.
struct ConsoleMouse {
  int column = 0, row = 0;  // the console cell, from the window's top left
  uint32_t buttons = 0;     // bit 0 the left button, bit 1 the right; the wheel in bits 16-31
  uint32_t flags = 0;       // MOUSE_MOVED 1, DOUBLE_CLICK 2, MOUSE_WHEELED 4, MOUSE_HWHEELED 8
};

// As a PC driver counts a text screen: 8 mickeys per column, 16 per row.
constexpr int MICKEYS_PER_COLUMN = 8;
constexpr int MICKEYS_PER_ROW = 16;

class MouseCounter {
 public:
  // The event's cell is taken through view to the PC screen's cell.
  void apply(const ConsoleMouse& event, emu::Machine& machine, const terminal::View& view);

 private:
  uint32_t held_ = 0;  // the buttons down after the last event
  struct Cell {
    int column, row;
  };
  std::optional<Cell> last_;  // where the last press or drag was
};

}  // namespace windows_console
