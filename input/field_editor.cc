// SPDX-License-Identifier: MIT
#include "input/field_editor.h"

#include "input/key_event.h"
#include "platform/platform.h"

namespace {

// One place back: the cursor moves left (not past column 0) and that cell's character becomes a
// space, its attribute kept. The next accepted character is echoed there.
void rub_out() {
  const BiosCursor cursor = bios_read_cursor();
  const uint8_t column = cursor.column == 0 ? 0 : static_cast<uint8_t>(cursor.column - 1);
  bios_set_cursor(cursor.row, column);
  bios_write_char(' ', 1);
}

}  // namespace

bool edit_field(InputField& field) {
  uint8_t remaining = field.capacity;
  bool cancelled = false;
  for (;;) {
    const uint8_t code = dos_read_char();
    if (code == KEY_BACKSPACE) {
      if (remaining == field.capacity) continue;  // nothing stored yet
      remaining = static_cast<uint8_t>(remaining + 1);
      rub_out();
    } else if (code == KEY_ESC) {
      cancelled = true;
      break;
    } else if (code == KEY_ENTER) {
      break;
    } else if (code == EXTENDED_PREFIX) {
      dos_read_char();  // the extended key's code: arrows and function keys are ignored
    } else if (field_accepts(field, code)) {
      field.chars[static_cast<uint8_t>(field.capacity - remaining)] = code;
      dos_write_char(code);
      remaining = static_cast<uint8_t>(remaining - 1);
      if (remaining == 0) break;  // full: the entry ends without Enter
    }
    // Any other code is ignored without a sound.
  }
  field.length = static_cast<uint8_t>(field.capacity - remaining);
  return cancelled;
}
