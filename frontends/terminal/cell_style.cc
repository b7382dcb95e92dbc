// SPDX-License-Identifier: MIT
#include "frontends/terminal/cell_style.h"

#include "frontends/terminal/control_sequences.h"

namespace terminal {
namespace {

unsigned foreground_code(uint8_t colour) { return colour < 8 ? 30u + colour : 90u + (colour - 8u); }
unsigned background_code(uint8_t colour) {
  return colour < 8 ? 40u + colour : 100u + (colour - 8u);
}

}  // namespace

void append_style_change(std::string& out, const std::optional<CellStyle>& from,
                         const CellStyle& to, bool bright_colours) {
  if (from && *from == to) return;
  // Eight colours: the foreground's bright bit is bold, the background's is dropped.
  const auto foreground = [&](uint8_t colour) {
    return bright_colours ? foreground_code(colour) : 30u + (colour & 0x07u);
  };
  const auto background = [&](uint8_t colour) {
    return bright_colours ? background_code(colour) : 40u + (colour & 0x07u);
  };
  const auto bold = [&](const CellStyle& style) {
    return !bright_colours && style.foreground >= 8;
  };
  // A reset and all that `to` has, which is how an unknown state is left.
  sequences::SgrCodes reset;
  reset.add(0);
  if (bold(to)) reset.add(1);
  reset.add(foreground(to.foreground)).add(background(to.background));
  if (to.underline) reset.add(4);
  if (to.blink) reset.add(5);
  if (!from) {
    sequences::append_sgr(out, reset);
    return;
  }
  // Or only what changes, where that is shorter.
  sequences::SgrCodes change;
  if (bold(*from) != bold(to)) change.add(bold(to) ? 1 : 22);
  if (foreground(from->foreground) != foreground(to.foreground))
    change.add(foreground(to.foreground));
  if (background(from->background) != background(to.background))
    change.add(background(to.background));
  if (from->underline != to.underline) change.add(to.underline ? 4 : 24);
  if (from->blink != to.blink) change.add(to.blink ? 5 : 25);
  if (change.count == 0) return;  // they differ in nothing this terminal shows
  sequences::append_sgr(
      out, sequences::sgr_length(change) <= sequences::sgr_length(reset) ? change : reset);
}

}  // namespace terminal
