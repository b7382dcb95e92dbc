// SPDX-License-Identifier: MIT
#include "frontends/windows_console/console_cells.h"

#include "cp437/cp437.h"
#include "platform/platform.h"

namespace windows_console {
namespace {

constexpr uint8_t EGA_CELL_LINES = 14;
constexpr uint8_t CGA_CELL_LINES = 8;

}  // namespace

uint16_t console_attributes(uint8_t attribute, bool mono) {
  if (!mono) return attribute;
  switch (attribute & 0x77) {
    case 0x00: return 0x00;  // black on black: nothing shows
    case 0x70: return 0x70;  // reverse, never brightened
    default: {
      const uint16_t foreground = (attribute & 0x08) ? 0x0F : 0x07;
      return (attribute & 0x07) == 0x01 ? foreground | UNDERSCORE : foreground;
    }
  }
}

ConsoleImage console_image(const emu::Machine& machine) {
  ConsoleImage image;
  const bool mono = machine.active_segment() == VIDEO_MONO;
  std::array<uint16_t, 256> attributes;
  for (size_t a = 0; a < attributes.size(); ++a)
    attributes[a] = console_attributes(static_cast<uint8_t>(a), mono);
  const auto& memory = mono ? machine.mono_memory : machine.colour_memory;
  for (size_t i = 0; i < image.cells.size(); ++i) {
    const uint8_t ch = memory[2 * i];
    const uint16_t attr = attributes[memory[2 * i + 1]];
    // The character generator draws 00h as a blank; so is every cell that shows nothing.
    const bool shown = ch != 0x00 && (!mono || (memory[2 * i + 1] & 0x77) != 0);
    // Every glyph of the code page lies in the Basic Multilingual Plane.
    image.cells[i] = {shown ? static_cast<char16_t>(cp437::glyph(ch)) : u' ', attr};
  }
  ConsoleCursor& cursor = image.cursor;
  cursor.visible =
      machine.cursor_visible() && machine.cursor_row < ROWS && machine.cursor_column < COLUMNS;
  if (cursor.visible) {
    cursor.row = machine.cursor_row;
    cursor.column = machine.cursor_column;
    const int height = machine.display == emu::Display::cga ? CGA_CELL_LINES : EGA_CELL_LINES;
    const int start = machine.cursor_start & 0x1F, end = machine.cursor_end & 0x1F;
    const int lines = start <= end ? end - start + 1 : height;  // a split cursor fills the cell
    int size = lines * 100 / height;
    size = size < 1 ? 1 : size > 100 ? 100 : size;
    cursor.size = static_cast<uint8_t>(size);
  }
  return image;
}

}  // namespace windows_console
