// SPDX-License-Identifier: MIT
// Text video memory, the colour adapter's ports and the mouse driver (interrupt 33h) for the
// real-mode programs. Video memory lies outside the program's segment: it is written through FS,
// loaded with the video segment for each write (C++ has no named address spaces). Offsets stay
// below 16 KB, so the writes address with 16-bit registers, which need no prefix.
#include "platform/platform.h"

void video_write_byte(uint16_t segment, uint16_t offset, uint8_t value) {
  asm volatile("movw %w0, %%fs\n\tmovb %b2, %%fs:(%%bx)" : : "r"(segment), "b"(offset), "q"(value));
}

void video_write_word(uint16_t segment, uint16_t offset, uint16_t value) {
  asm volatile("movw %w0, %%fs\n\tmovw %w2, %%fs:(%%bx)" : : "r"(segment), "b"(offset), "r"(value));
}

void video_fill(uint16_t segment, uint16_t offset, uint16_t value, uint16_t count) {
  // rep stosw writes through ES, which the compiled code takes to equal DS: kept around the fill.
  asm volatile(
      "movw %w2, %%di\n\tmovw %w3, %%cx\n\tpushw %%es\n\tmovw %w1, %%es\n\trep stosw\n\tpopw %%es"
      :
      : "a"(value), "r"(segment), "ri"(offset), "ri"(count)
      : "edi", "ecx");
}

uint8_t port_read(uint16_t port) {
  uint16_t ax;
  asm volatile("movw %w1, %%dx\n\tinb %%dx, %%al" : "=a"(ax) : "ri"(port) : "edx");
  return static_cast<uint8_t>(ax);
}

void port_write(uint16_t port, uint8_t value) {
  asm volatile("movw %w1, %%dx\n\toutb %%al, %%dx" : : "a"(value), "ri"(port) : "edx");
}

uint16_t mouse_reset() {
  // Without a driver the vector of interrupt 33h may be 0000:0000, and calling it would run the
  // vector table: such a PC has no mouse.
  uint16_t ax;
  asm volatile(
      "xorw %%ax, %%ax\n\tmovw %%ax, %%fs\n\tmovw %%fs:0xCC, %%ax\n\torw %%fs:0xCE, %%ax\n\t"
      "jz 1f\n\txorw %%ax, %%ax\n\tint $0x33\n1:"
      : "=a"(ax)
      :
      : "ebx", "ecx", "edx", "memory");
  return ax;
}

MousePress mouse_press_info(uint16_t button) {
  uint16_t ax, bx, cx, dx;
  asm volatile("movw %w4, %%bx\n\tmovw $0x0005, %%ax\n\tint $0x33"
               : "=a"(ax), "=b"(bx), "=c"(cx), "=d"(dx)
               : "ri"(button));
  return {ax, bx, cx, dx};
}

MouseMotion mouse_motion() {
  uint16_t cx, dx;
  asm volatile("movw $0x000B, %%ax\n\tint $0x33" : "=c"(cx), "=d"(dx) : : "eax", "ebx");
  return {static_cast<int16_t>(cx), static_cast<int16_t>(dx)};
}
