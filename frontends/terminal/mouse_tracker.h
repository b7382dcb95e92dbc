// Turns the terminal's mouse reports into what a PC mouse driver counts: presses per button,
// the state of each button, and motion in mickeys.
#pragma once

#include <optional>

#include "frontends/keys/key_decoder.h"
#include "platform/emu/machine.h"

namespace terminal {

// One text row of motion is more than the programs' 10-mickey threshold; a column is half a
// row, as a PC driver counts 8 mickeys per column and 16 per row of a text screen.
constexpr int MICKEYS_PER_COLUMN = 8;
constexpr int MICKEYS_PER_ROW = 16;

class MouseTracker {
 public:
  void apply(const MouseReport& report, emu::Machine& machine);

 private:
  struct Cell {
    int column, row;
  };
  std::optional<Cell> last_;  // where the previous report was; none before the first
};

}  // namespace terminal
