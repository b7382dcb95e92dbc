// SPDX-License-Identifier: MIT
// A Windows console key event as the PC's keyboard gives it to DOS: an ordinary character as
// its code page 437 byte, an extended key (F1, PgDn, Alt-D, ...) as 00h and its code. The
// console's scan codes are the PC keyboard's, and its control key state tells Alt, Ctrl and
// Shift, so the extended codes come straight from them.
#pragma once

#include <stdint.h>

#include <vector>

namespace windows_console {

// The fields of a KEY_EVENT_RECORD that matter, with the console's own values.
struct ConsoleKey {
  bool down = true;
  uint16_t repeat = 1;
  uint16_t virtual_key = 0;
  uint16_t scan_code = 0;
  char16_t character = 0;
  uint32_t control_state = 0;
};

// The console's control key state bits and the virtual keys that only modify others.
constexpr uint32_t RIGHT_ALT = 0x0001, LEFT_ALT = 0x0002, RIGHT_CTRL = 0x0004, LEFT_CTRL = 0x0008,
                   SHIFT = 0x0010;

// The bytes the key puts into the DOS keyboard buffer, repeat times: nothing for a release, a
// modifier on its own, or a key the PC has no code for.
std::vector<uint8_t> dos_bytes(const ConsoleKey& key);

}  // namespace windows_console
