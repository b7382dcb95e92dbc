// SPDX-License-Identifier: MIT
// The video BIOS (interrupt 10h, display page 0) and the equipment list (interrupt 11h) for the
// real-mode programs. AX, BX, CX and DX are taken as lost in every video call unless they carry
// the answer: BIOSes differ in what they leave there. Constants are loaded inside the assembly
// in their 16-bit forms (see dos_services.cc).
#include "platform/platform.h"

namespace {

constexpr uint16_t pair(uint8_t high, uint8_t low) {
  return static_cast<uint16_t>(high << 8 | low);
}

}  // namespace

void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line) {
  asm volatile("movw %w0, %%cx\n\tmovb $0x01, %%ah\n\tint $0x10"
               :
               : "ri"(pair(start_line, end_line))
               : "eax", "ecx");
}

void bios_set_cursor(uint8_t row, uint8_t column) {
  if (!__builtin_constant_p(row) || !__builtin_constant_p(column)) {
    // Values in registers (AL and DL, where the callers pass them): DL is the column already,
    // DH takes the row, and nothing is widened.
    asm volatile("movb %0, %%dh\n\tmovb $0x02, %%ah\n\txorb %%bh, %%bh\n\tint $0x10"
                 : "+a"(row), "+d"(column)
                 :
                 : "ebx", "ecx");
    return;
  }
  asm volatile("movw %w0, %%dx\n\tmovb $0x02, %%ah\n\txorb %%bh, %%bh\n\tint $0x10"
               :
               : "ri"(pair(row, column))
               : "eax", "ebx", "edx");
}

BiosCursor bios_read_cursor() {
  uint16_t shape, position;
  asm volatile("movb $0x03, %%ah\n\txorb %%bh, %%bh\n\tint $0x10"
               : "=c"(shape), "=d"(position)
               :
               : "eax", "ebx");
  return {static_cast<uint8_t>(position >> 8), static_cast<uint8_t>(position),
          static_cast<uint8_t>(shape >> 8), static_cast<uint8_t>(shape)};
}

void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right) {
  uint16_t ax = lines;
  // Some BIOSes lose BP and DS in this function.
  asm volatile(
      "movw %w1, %%bx\n\tmovw %w2, %%cx\n\tmovw %w3, %%dx\n\tmovb $0x06, %%ah\n\t"
      "pushw %%bp\n\tpushw %%ds\n\tint $0x10\n\tpopw %%ds\n\tpopw %%bp"
      : "+a"(ax)
      : "ri"(pair(attribute, 0)), "ri"(pair(top, left)), "ri"(pair(bottom, right))
      : "ebx", "ecx", "edx");
}

void bios_write_char_attr(uint8_t ch, uint8_t attribute, uint16_t count) {
  uint16_t ax = ch;
  // BX = attribute: BH, the display page, is 0.
  asm volatile("movw %w1, %%bx\n\tmovw %w2, %%cx\n\tmovb $0x09, %%ah\n\tint $0x10"
               : "+a"(ax)
               : "ri"(static_cast<uint16_t>(attribute)), "ri"(count)
               : "ebx", "ecx", "edx");
}

void bios_write_char(uint8_t ch, uint16_t count) {
  uint16_t ax = ch;
  asm volatile("movw %w1, %%cx\n\tmovb $0x0A, %%ah\n\txorb %%bh, %%bh\n\tint $0x10"
               : "+a"(ax)
               : "ri"(count)
               : "ebx", "ecx", "edx");
}

void bios_set_border(uint8_t colour) {
  // BX = colour: BH, the palette id, is 0.
  asm volatile("movw %w0, %%bx\n\tmovb $0x0B, %%ah\n\tint $0x10"
               :
               : "ri"(static_cast<uint16_t>(colour))
               : "eax", "ebx");
}

EgaInfo bios_ega_info(EgaInfo preset) {
  uint16_t bx;
  asm volatile("movw %w1, %%bx\n\tmovb $0x12, %%ah\n\tint $0x10"
               : "=b"(bx)
               : "ri"(pair(preset.mono_flag, preset.memory_size))
               : "eax", "ecx");
  return {static_cast<uint8_t>(bx >> 8), static_cast<uint8_t>(bx)};
}

uint16_t bios_equipment() {
  uint16_t ax;
  asm volatile("int $0x11" : "=a"(ax));
  return ax;
}
