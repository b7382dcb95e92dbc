// SPDX-License-Identifier: MIT
#include "frontends/windows_console/console_keys.h"

#include <optional>

#include "cp437/cp437.h"

namespace windows_console {
namespace {

// Virtual keys that only modify others: Shift, Ctrl, Alt, Caps Lock, the Windows keys, the
// menu key, Num Lock and Scroll Lock, and the left and right forms of the first three.
bool modifier(uint16_t vk) {
  switch (vk) {
    case 0x10:
    case 0x11:
    case 0x12:
    case 0x14:
    case 0x5B:
    case 0x5C:
    case 0x5D:
    case 0x90:
    case 0x91:
    case 0xA0:
    case 0xA1:
    case 0xA2:
    case 0xA3:
    case 0xA4:
    case 0xA5: return true;
    default: return false;
  }
}

constexpr uint8_t SCAN_F1 = 0x3B, SCAN_F10 = 0x44, SCAN_F11 = 0x57, SCAN_F12 = 0x58;

// The PC's code of a key that gives no character: the function keys in their Shift, Ctrl and
// Alt forms, the cursor block and the keypad by their scan codes.
std::optional<uint8_t> extended_code(uint8_t scan, bool shift, bool ctrl, bool alt) {
  if (scan >= SCAN_F1 && scan <= SCAN_F10) {
    const uint8_t n = static_cast<uint8_t>(scan - SCAN_F1);
    if (alt) return static_cast<uint8_t>(0x68 + n);
    if (ctrl) return static_cast<uint8_t>(0x5E + n);
    if (shift) return static_cast<uint8_t>(0x54 + n);
    return scan;
  }
  if (scan == SCAN_F11 || scan == SCAN_F12) {
    const uint8_t n = static_cast<uint8_t>(scan - SCAN_F11);
    if (alt) return static_cast<uint8_t>(0x8B + n);
    if (ctrl) return static_cast<uint8_t>(0x89 + n);
    if (shift) return static_cast<uint8_t>(0x87 + n);
    return static_cast<uint8_t>(0x85 + n);
  }
  if (scan >= 0x47 && scan <= 0x53 && scan != 0x4A && scan != 0x4E) {
    if (ctrl) {
      switch (scan) {
        case 0x47: return 0x77;  // Ctrl-Home
        case 0x49: return 0x84;  // Ctrl-PgUp
        case 0x4B: return 0x73;  // Ctrl-Left
        case 0x4D: return 0x74;  // Ctrl-Right
        case 0x4F: return 0x75;  // Ctrl-End
        case 0x51: return 0x76;  // Ctrl-PgDn
        default: break;
      }
    }
    return scan;
  }
  return std::nullopt;
}

// The PC's code of a key pressed with Alt: the digit row has codes of its own, the function
// keys theirs, every other key its scan code (Alt-P 19h, Alt-D 20h).
uint8_t alt_code(uint8_t scan) {
  if (scan >= 0x02 && scan <= 0x0D) return static_cast<uint8_t>(0x78 + (scan - 0x02));
  if (const auto code = extended_code(scan, false, false, true)) return *code;
  return scan;
}

}  // namespace

std::vector<uint8_t> dos_bytes(const ConsoleKey& key) {
  if (!key.down || modifier(key.virtual_key)) return {};
  const bool alt = (key.control_state & (LEFT_ALT | RIGHT_ALT)) != 0;
  const bool ctrl = (key.control_state & (LEFT_CTRL | RIGHT_CTRL)) != 0;
  const bool shift = (key.control_state & SHIFT) != 0;
  // AltGr is Ctrl and Alt together: it types a character, as on the PC's German keyboard.
  const bool alt_gr = alt && ctrl && key.character >= 0x20;
  const uint8_t scan = static_cast<uint8_t>(key.scan_code);
  // The control characters' keys, where a console gives them without their character.
  char16_t character = key.character;
  if (character == 0) {
    switch (key.virtual_key) {
      case 0x08: character = 0x08; break;  // Backspace
      case 0x09: character = 0x09; break;  // TAB
      case 0x0D: character = 0x0D; break;  // Enter
      case 0x1B: character = 0x1B; break;  // ESC
      default: break;
    }
  }
  std::vector<uint8_t> one;
  if (alt && !alt_gr && scan != 0) {
    one = {0x00, alt_code(scan)};
  } else if (character != 0) {
    const char32_t c = character;
    if (c < 0x20 || c == 0x7F) {
      one = {static_cast<uint8_t>(c)};  // Enter, ESC, Backspace, TAB and the Ctrl letters
    } else if (const std::optional<uint8_t> byte = cp437::byte_of(c)) {
      one = {*byte};
    } else {
      return {};  // a character the code page does not have
    }
  } else if (const std::optional<uint8_t> code = extended_code(scan, shift, ctrl, false)) {
    one = {0x00, *code};
  } else {
    return {};
  }
  std::vector<uint8_t> bytes;
  for (uint16_t i = 0; i < (key.repeat == 0 ? 1 : key.repeat); ++i)
    bytes.insert(bytes.end(), one.begin(), one.end());
  return bytes;
}

}  // namespace windows_console
