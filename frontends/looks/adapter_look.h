// SPDX-License-Identifier: MIT
// How a PC text attribute looks on a modern screen: the colour adapters' 16 foreground and 16
// background colours, or the monochrome adapter's normal, bright, underlined, reverse and
// invisible text. The terminal and the web page show the PC's screen by these same looks.
#pragma once

#include <stdint.h>

namespace looks {

// Colours are ANSI colour numbers 0-15 (8-15 the bright ones).
struct CellStyle {
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool underline = false;
  bool blink = false;
  bool operator==(const CellStyle&) const = default;
};

// A PC colour (bit 0 blue, bit 1 green, bit 2 red, bit 3 bright) as an ANSI colour number
// (bit 0 red, bit 2 blue).
constexpr uint8_t ansi_colour(uint8_t pc_colour) {
  return static_cast<uint8_t>((pc_colour & 0x0A) | ((pc_colour & 0x01) << 2) |
                              ((pc_colour >> 2) & 0x01));
}

// What a character cell looks like: its style, and whether its character is drawn at all.
struct CellLook {
  CellStyle style;
  bool visible = true;
};

// Colour adapters: low four bits the foreground, high four the background. While blinking is on,
// bit 7 blinks and only bits 4-6 colour the background; once it is off, bit 7 brightens it.
CellLook colour_look(uint8_t attribute, bool blink_enabled);

// The monochrome adapter knows no colours: bits 0-2 and 4-6 give black (invisible), reverse
// (070h), underline (foreground 1) or normal text; bit 3 brightens normal and underlined text;
// bit 7 blinks while blinking is on.
CellLook mono_look(uint8_t attribute, bool blink_enabled);

}  // namespace looks
