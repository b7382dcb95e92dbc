// SPDX-License-Identifier: MIT
// The emulated PC's text screen as Windows console cells. The console's attribute bits are the
// colour adapter's (FOREGROUND_BLUE 01h to BACKGROUND_INTENSITY 80h), so a colour attribute goes
// over as it is; bit 7, which blinks while the adapter blinks, is the bright background the
// console can show. Monochrome attributes become the grey, white, reverse and underlined text
// the monochrome adapter shows.
#pragma once

#include <stdint.h>

#include <array>

#include "platform/emu/machine.h"

namespace windows_console {

constexpr int COLUMNS = 80;
constexpr int ROWS = 25;
constexpr uint16_t UNDERSCORE = 0x8000;  // COMMON_LVB_UNDERSCORE
constexpr uint16_t PLAIN = 0x07;         // the surround and the notice: grey on black

struct ConsoleCell {
  char16_t ch = u' ';
  uint16_t attributes = PLAIN;
  bool operator==(const ConsoleCell&) const = default;
};

struct ConsoleCursor {
  bool visible = false;
  uint8_t row = 0, column = 0;
  uint8_t size = 25;  // percent of the cell the cursor fills, 1 to 100
  bool operator==(const ConsoleCursor&) const = default;
};

struct ConsoleImage {
  std::array<ConsoleCell, COLUMNS * ROWS> cells{};
  ConsoleCursor cursor;
};

// A PC attribute as the console's, on a colour or a monochrome adapter.
uint16_t console_attributes(uint8_t attribute, bool mono);

// What the PC's adapter shows now: the active video memory and the BIOS cursor.
ConsoleImage console_image(const emu::Machine& machine);

}  // namespace windows_console
