// SPDX-License-Identifier: MIT
// One key or mouse action as the programs see it, and the reader that merges the keyboard and
// the mouse into one stream of them.
#pragma once

#include <stdint.h>

struct KeyEvent {
  bool extended;  // a key DOS delivers as 00h + scan code, or any mouse action
  uint8_t code;   // the character, or the scan code (or the code chosen for a mouse action)
};

// Handed back by commands that put something in place of the page.
constexpr KeyEvent EMPTY_KEY_EVENT{true, 0};

constexpr uint8_t KEY_ESC = 0x1B;  // as an ordinary character; a right click gives extended 1Bh
// DOS delivers a key without a character code as this byte, then its scan code.
constexpr uint8_t EXTENDED_PREFIX = 0x00;
// The bit that tells a to z from A to Z.
constexpr uint8_t CASE_BIT = 0x20;

// Scan codes of the extended keys the programs test or that read_key makes from the mouse.
constexpr uint8_t SCAN_F1 = 0x3B;
constexpr uint8_t SCAN_F2 = 0x3C;
constexpr uint8_t SCAN_F3 = 0x3D;
constexpr uint8_t SCAN_F7 = 0x41;
constexpr uint8_t SCAN_F8 = 0x42;
constexpr uint8_t SCAN_ALT_P = 0x19;
constexpr uint8_t SCAN_ALT_D = 0x20;
constexpr uint8_t SCAN_HOME = 0x47;
constexpr uint8_t SCAN_UP = 0x48;
constexpr uint8_t SCAN_PGUP = 0x49;
constexpr uint8_t SCAN_END = 0x4F;
constexpr uint8_t SCAN_DOWN = 0x50;
constexpr uint8_t SCAN_PGDN = 0x51;

// A mouse driver answered at start-up; read_key asks the mouse only then.
extern bool mouse_present;

// Resets the mouse driver and sets mouse_present by its answer; when one answers, clears its
// motion counters once.
void mouse_startup();

// Waits for a key (keyboard first) or, when mouse_present, a mouse action: a left press
// gives extended 48h while the button is held and 51h once released, a right press extended 1Bh,
// vertical motion of more than 10 mickeys extended 50h (towards the user) or 48h.
KeyEvent read_key();
