// SPDX-License-Identifier: MIT
#include "frontends/looks/adapter_look.h"

namespace looks {
namespace {

// Splits the attribute byte into two colour numbers for the colour adapters, or matches it against
// bit masks for the monochrome one. Both functions start from a default CellLook, so colour_look
// leaves underline off and the character visible.
constexpr uint8_t BLACK = 0;
constexpr uint8_t GREY = 7;
constexpr uint8_t WHITE = 15;

}  // namespace

CellLook colour_look(uint8_t attribute, bool blink_enabled) {
  CellLook look;
  uint8_t background = static_cast<uint8_t>(attribute >> 4);
  if (blink_enabled) {
    look.style.blink = (background & 0x08) != 0;
    background &= 0x07;
  }
  look.style.foreground = ansi_colour(attribute & 0x0F);
  // With blinking on, 0xE0 arrives here as 6, which becomes ANSI 3; with it off, 14 becomes 11.
  look.style.background = ansi_colour(background);
  return look;
}

CellLook mono_look(uint8_t attribute, bool blink_enabled) {
  CellLook look;
  look.style.blink = blink_enabled && (attribute & 0x80) != 0;
  const bool bright = (attribute & 0x08) != 0;
  // The mask drops bits 3 and 7, so 0x08 and 0x88 are as invisible as 0x00.
  switch (attribute & 0x77) {
    case 0x00:  // black on black: nothing shows
      look.style.foreground = BLACK;
      look.style.background = BLACK;
      look.visible = false;
      break;
    case 0x70:  // reverse: the adapter does not brighten it
      look.style.foreground = BLACK;
      look.style.background = GREY;
      break;
    default:  // every other background shows as black
      look.style.foreground = bright ? WHITE : GREY;
      look.style.background = BLACK;
      look.style.underline = (attribute & 0x07) == 0x01;
      break;
  }
  return look;
}

}  // namespace looks
