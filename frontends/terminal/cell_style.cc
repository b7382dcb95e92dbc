// SPDX-License-Identifier: MIT
#include "frontends/terminal/cell_style.h"

namespace terminal {
namespace {

void append_number(std::string& out, bool& first, unsigned value) {
  if (!first) out += ';';
  first = false;
  out += std::to_string(value);
}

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
  std::string reset = "\x1b[";
  bool first = true;
  append_number(reset, first, 0);
  if (bold(to)) append_number(reset, first, 1);
  append_number(reset, first, foreground(to.foreground));
  append_number(reset, first, background(to.background));
  if (to.underline) append_number(reset, first, 4);
  if (to.blink) append_number(reset, first, 5);
  reset += 'm';
  if (!from) {
    out += reset;
    return;
  }
  // Or only what changes, where that is shorter.
  std::string change = "\x1b[";
  first = true;
  if (bold(*from) != bold(to)) append_number(change, first, bold(to) ? 1 : 22);
  if (foreground(from->foreground) != foreground(to.foreground))
    append_number(change, first, foreground(to.foreground));
  if (background(from->background) != background(to.background))
    append_number(change, first, background(to.background));
  if (from->underline != to.underline) append_number(change, first, to.underline ? 4 : 24);
  if (from->blink != to.blink) append_number(change, first, to.blink ? 5 : 25);
  if (first) return;  // they differ in nothing this terminal shows
  change += 'm';
  out += change.size() <= reset.size() ? change : reset;
}

}  // namespace terminal
