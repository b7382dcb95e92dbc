// Text video memory, the colour adapter's ports and the mouse driver (interrupt 33h) for the
// real-mode programs. Video memory lies outside the program's segment: it is written through FS,
// loaded with the video segment for each write (C++ has no named address spaces).
#include "platform/platform.h"

void video_write_byte(uint16_t segment, uint16_t offset, uint8_t value) {
  asm volatile("mov %w0, %%fs\n\tmovb %b2, %%fs:(%1)"
               :
               : "r"(segment), "r"(static_cast<uint32_t>(offset)), "q"(value)
               : "memory");
}

void video_write_word(uint16_t segment, uint16_t offset, uint16_t value) {
  asm volatile("mov %w0, %%fs\n\tmovw %w2, %%fs:(%1)"
               :
               : "r"(segment), "r"(static_cast<uint32_t>(offset)), "r"(value)
               : "memory");
}

void video_fill(uint16_t segment, uint16_t offset, uint16_t value, uint16_t count) {
  uint32_t di = offset, cx = count;
  // rep stosw writes through ES, which the compiled code takes to equal DS: kept around the fill.
  asm volatile("pushw %%es\n\tmov %w3, %%es\n\taddr32 rep stosw\n\tpopw %%es"
               : "+D"(di), "+c"(cx)
               : "a"(value), "r"(segment)
               : "memory");
}

uint8_t port_read(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "d"(port));
  return value;
}

void port_write(uint16_t port, uint8_t value) {
  asm volatile("outb %b0, %w1" : : "a"(value), "d"(port));
}

uint16_t mouse_reset() {
  // Without a driver the vector of interrupt 33h may be 0000:0000, and calling it would run the
  // vector table: such a PC has no mouse.
  uint32_t vector;
  asm volatile("xor %%ax, %%ax\n\tmov %%ax, %%fs\n\tmovl %%fs:0xCC, %0" : "=a"(vector));
  if (vector == 0) return 0;
  uint16_t ax = 0x0000;
  asm volatile("int $0x33" : "+a"(ax) : : "ebx", "memory");
  return ax;
}

MousePress mouse_press_info(uint16_t button) {
  uint16_t ax = 0x0005, bx = button, cx, dx;
  asm volatile("int $0x33" : "+a"(ax), "+b"(bx), "=c"(cx), "=d"(dx) : : "memory");
  return {ax, bx, cx, dx};
}

MouseMotion mouse_motion() {
  uint16_t ax = 0x000B, cx, dx;
  asm volatile("int $0x33" : "+a"(ax), "=c"(cx), "=d"(dx) : : "ebx", "memory");
  return {static_cast<int16_t>(cx), static_cast<int16_t>(dx)};
}
