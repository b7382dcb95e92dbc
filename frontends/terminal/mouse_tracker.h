// SPDX-License-Identifier: MIT
// Turns the terminal's mouse reports into what a PC mouse driver counts: presses per button,
// the state of each button, and motion in mickeys. Motion counts only while a button is held
// (a drag) and the wheel one row per notch: a pointer that merely passes over the window, or
// comes down somewhere else, moves nothing. In a program that pages (pageview) a notch turns a
// page instead, as a reader's wheel does anywhere else; a row of motion there is an unhandled
// key that only spoils the next PgDn.
#pragma once

#include <optional>

#include "frontends/keys/key_decoder.h"
#include "frontends/terminal/screen_view.h"
#include "platform/emu/machine.h"

namespace terminal {

// One text row of motion is more than the programs' 10-mickey threshold; a column is half a
// row, as a PC driver counts 8 mickeys per column and 16 per row of a text screen.
constexpr int MICKEYS_PER_COLUMN = 8;
constexpr int MICKEYS_PER_ROW = 16;

// What a notch of the wheel gives the program: a row of motion (listview scrolls a line), or
// PgDn and PgUp.
enum class WheelTurns { lines, pages };

class MouseTracker {
 public:
  explicit MouseTracker(WheelTurns wheel = WheelTurns::lines) : wheel_(wheel) {}

  // The report's cell is taken through view to the PC screen's cell (the nearest one for a cell
  // around the screen).
  void apply(const MouseReport& report, emu::Machine& machine, const View& view = View{});

 private:
  struct Cell {
    int column, row;
  };
  WheelTurns wheel_;
  std::optional<Cell> last_;  // where the last press or drag was; none while no button is held
};

}  // namespace terminal
