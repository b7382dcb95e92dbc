// SPDX-License-Identifier: MIT
// The video BIOS (interrupt 10h) and the equipment list (interrupt 11h) on the machine. Every
// write goes to the memory of the active display.
#include <stddef.h>

#include <algorithm>

#include "platform/emu/machine.h"

using emu::machine;
using emu::Machine;

namespace {

// Writes count cells from the cursor on, row after row as the BIOS does, up to the end of video
// memory. attribute < 0 keeps each cell's attribute.
void write_cells(Machine& m, uint8_t ch, int attribute, uint16_t count) {
  uint8_t* video = m.video_bytes(m.active_segment());
  size_t offset = (static_cast<size_t>(m.cursor_row) * 80 + m.cursor_column) * 2;
  for (uint16_t i = 0; i < count && offset + 1 < Machine::VIDEO_BYTES; ++i, offset += 2) {
    video[offset] = ch;
    if (attribute >= 0) video[offset + 1] = static_cast<uint8_t>(attribute);
  }
}

}  // namespace

void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line) {
  Machine& m = machine();
  m.cursor_start = start_line;
  m.cursor_end = end_line;
}

void bios_set_cursor(uint8_t row, uint8_t column) {
  Machine& m = machine();
  ++m.counters.bios_set_cursor;
  m.cursor_row = row;
  m.cursor_column = column;
}

BiosCursor bios_read_cursor() {
  const Machine& m = machine();
  return {m.cursor_row, m.cursor_column, m.cursor_start, m.cursor_end};
}

void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right) {
  Machine& m = machine();
  ++m.counters.bios_scroll;
  bottom = std::min<uint8_t>(bottom, 24);
  right = std::min<uint8_t>(right, 79);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = static_cast<uint8_t>(height);
  uint8_t* video = m.video_bytes(m.active_segment());
  auto at = [&](int row, int column) {
    return video + (static_cast<size_t>(row) * 80 + column) * 2;
  };
  for (int row = top; row <= bottom; ++row) {
    const int from = row + lines;
    for (int column = left; column <= right; ++column) {
      uint8_t* cell = at(row, column);
      if (from <= bottom) {
        cell[0] = at(from, column)[0];
        cell[1] = at(from, column)[1];
      } else {
        cell[0] = 0x20;
        cell[1] = attribute;
      }
    }
  }
}

void bios_write_char_attr(uint8_t ch, uint8_t attribute, uint16_t count) {
  Machine& m = machine();
  ++m.counters.bios_write_char_attr;
  write_cells(m, ch, attribute, count);
}

void bios_write_char(uint8_t ch, uint16_t count) { write_cells(machine(), ch, -1, count); }

void bios_set_border(uint8_t colour) { machine().border_colour = colour & 0x0F; }

EgaInfo bios_ega_info(EgaInfo preset) {
  const Machine& m = machine();
  if (!m.ega_present()) return preset;
  const uint8_t mono = m.display == emu::Display::ega_mono ? 0x01 : 0x00;
  return {mono, 0x03};
}

uint16_t bios_equipment() { return machine().equipment(); }
