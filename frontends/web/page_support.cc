// SPDX-License-Identifier: MIT
// What the page takes from the project's own tables through the module: the glyph of each
// CP437 byte (cp437/) and how an attribute looks on the colour and the monochrome adapters
// (frontends/looks), the terminal's looks too, so that both front ends show a cell alike.
#include <stdint.h>

#include "cp437/cp437.h"
#include "frontends/looks/adapter_look.h"

#define LESOMATIK_EXPORT(name) extern "C" __attribute__((export_name(#name)))

LESOMATIK_EXPORT(page_glyph) uint32_t page_glyph(uint32_t byte) {
  return static_cast<uint32_t>(cp437::glyph(static_cast<uint8_t>(byte)));
}

// Foreground and background as ANSI colour numbers (bits 0-3, 4-7), then underline (bit 8),
// blink (bit 9) and visible (bit 10).
LESOMATIK_EXPORT(page_look)
uint32_t page_look(uint32_t attribute, int monochrome, int blink_enabled) {
  const auto attr = static_cast<uint8_t>(attribute);
  const looks::CellLook look = monochrome ? looks::mono_look(attr, blink_enabled != 0)
                                          : looks::colour_look(attr, blink_enabled != 0);
  return static_cast<uint32_t>(look.style.foreground) |
         static_cast<uint32_t>(look.style.background) << 4 | (look.style.underline ? 1u << 8 : 0u) |
         (look.style.blink ? 1u << 9 : 0u) | (look.visible ? 1u << 10 : 0u);
}
