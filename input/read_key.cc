// SPDX-License-Identifier: MIT
// The key reader: the keyboard through DOS first, then the mouse mapped to key events.
#include "input/key_event.h"
#include "platform/platform.h"

bool mouse_present;

namespace {

constexpr uint16_t MOUSE_INSTALLED = 0xFFFF;
constexpr uint16_t LEFT_BUTTON = 0;
constexpr uint16_t RIGHT_BUTTON = 1;
constexpr uint16_t LEFT_DOWN = 0x0001;
constexpr int16_t MOTION_THRESHOLD = 10;  // mickeys between two polls; less is dropped

}  // namespace

void mouse_startup() {
  mouse_present = mouse_reset() == MOUSE_INSTALLED;
  if (mouse_present) mouse_motion();  // sets the driver's counters back to 0; counts unused
}

KeyEvent read_key() {
  for (;;) {
    if (dos_input_ready()) {
      const uint8_t ch = dos_read_direct();
      if (ch != EXTENDED_PREFIX) return {false, ch};
      return {true, dos_read_direct()};
    }
    if (!mouse_present) continue;
    // A left press still held when seen is cursor up; one already released is PgDn.
    const MousePress left = mouse_press_info(LEFT_BUTTON);
    if (left.count > 0) return {true, (left.buttons & LEFT_DOWN) ? SCAN_UP : SCAN_PGDN};
    const MousePress right = mouse_press_info(RIGHT_BUTTON);
    if (right.count != 0) return {true, KEY_ESC};
    const MouseMotion motion = mouse_motion();
    if (motion.vertical > MOTION_THRESHOLD) return {true, SCAN_DOWN};
    if (motion.vertical < -MOTION_THRESHOLD) return {true, SCAN_UP};
  }
}
