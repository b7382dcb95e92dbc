// SPDX-License-Identifier: MIT
// Screen variables, cursor operations, the status row and standard output.
#include "screen/screen.h"

#include "platform/platform.h"

// Holds the state the screen layer shares and turns cursor, status row and output requests into
// BIOS and DOS calls; open_screen comes first, and save_cursor_shape must run before hide_cursor,
// or restore_cursor has no earlier shape to bring back.
ScreenState screen;

void open_screen(const ScreenProfile& profile) {
  screen.video_segment = VIDEO_COLOUR;
  screen.base_attr = PLAIN_ATTR;
  screen.saved_cursor_start = 0;
  screen.saved_cursor_end = 0;
  // Only the address is kept, so the profile must outlive the screen's use of it.
  screen.profile = &profile;
}

void save_cursor_shape() {
  const BiosCursor cursor = bios_read_cursor();
  screen.saved_cursor_start = cursor.start_line;
  screen.saved_cursor_end = cursor.end_line;
}

void set_cursor(uint8_t row, uint8_t column) { bios_set_cursor(row, column); }

void hide_cursor() { bios_set_cursor_shape(HIDDEN_CURSOR_START, HIDDEN_CURSOR_END); }

void restore_cursor() { bios_set_cursor_shape(screen.saved_cursor_start, screen.saved_cursor_end); }

void draw_status_row() {
  const uint8_t* text = screen.profile->status_text;
  const uint8_t attr = header().status_attr;
  set_cursor(STATUS_ROW, 0);
  // One BIOS call and one cursor move per cell; column 79 is left alone.
  for (uint8_t column = 0; column < STATUS_TEXT_LENGTH; ++column) {
    bios_write_char_attr(text[column], attr, 1);
    // The BIOS write leaves the cursor in place, so it is moved here: after column 77 to 78, after
    // 78 not at all.
    if (column < STATUS_TEXT_LENGTH - 1) set_cursor(STATUS_ROW, static_cast<uint8_t>(column + 1));
  }
}

void redraw_status_line() {
  draw_status_row();
  set_cursor(STATUS_ROW, STATUS_PROMPT_COLUMN);
}

void write_stdout(const uint8_t* bytes, uint16_t count) { dos_write(DOS_STDOUT, bytes, count); }
