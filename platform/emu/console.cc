// SPDX-License-Identifier: MIT
// DOS console output at the BIOS cursor: the teletype rules of the console device.
#include <stddef.h>

#include "platform/emu/machine.h"

namespace emu {
namespace {

constexpr int COLUMNS = 80;
constexpr int LAST_ROW = 24;

uint8_t* cell_bytes(Machine& m, int row, int column) {
  const size_t offset = static_cast<size_t>(row * COLUMNS + column) * 2;
  // A cursor placed off the page by the program writes nowhere rather than anywhere.
  if (offset + 1 >= Machine::VIDEO_BYTES) return nullptr;
  return m.video_bytes(m.active_segment()) + offset;
}

// Moves every row up by one; the new bottom row is blank in the attribute found at the cursor,
// as the BIOS teletype does.
void scroll_screen(Machine& m) {
  uint8_t* video = m.video_bytes(m.active_segment());
  const uint8_t* at_cursor =
      cell_bytes(m, LAST_ROW, m.cursor_column < COLUMNS ? m.cursor_column : 0);
  const uint8_t attr = at_cursor ? at_cursor[1] : 0x07;
  constexpr size_t row_bytes = COLUMNS * 2;
  for (size_t i = 0; i < LAST_ROW * row_bytes; ++i) video[i] = video[i + row_bytes];
  for (size_t i = LAST_ROW * row_bytes; i < (LAST_ROW + 1) * row_bytes; i += 2) {
    video[i] = 0x20;
    video[i + 1] = attr;
  }
}

void line_feed(Machine& m) {
  if (m.cursor_row >= LAST_ROW) {
    m.cursor_row = LAST_ROW;
    scroll_screen(m);
  } else {
    ++m.cursor_row;
  }
}

void put_printable(Machine& m, uint8_t ch) {
  if (m.cursor_column >= COLUMNS) {
    m.cursor_column = 0;
    line_feed(m);
  }
  if (uint8_t* cell = cell_bytes(m, m.cursor_row, m.cursor_column)) cell[0] = ch;
  ++m.cursor_column;
  if (m.cursor_column >= COLUMNS) {
    m.cursor_column = 0;
    line_feed(m);
  }
}

}  // namespace

void Machine::console_put(uint8_t ch) {
  switch (ch) {
    case 0x07: ++bells; break;
    case 0x08:
      if (cursor_column > 0) --cursor_column;
      break;
    case 0x09:
      // DOS expands a TAB on the console to spaces up to the next multiple of 8.
      do {
        put_printable(*this, 0x20);
      } while (cursor_column % 8 != 0);
      break;
    case 0x0A: line_feed(*this); break;
    case 0x0D: cursor_column = 0; break;
    default: put_printable(*this, ch); break;
  }
}

}  // namespace emu
