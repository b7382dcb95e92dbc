// SPDX-License-Identifier: MIT
// DOS interrupt 21h for the real-mode programs: keyboard input, console output, the handle
// services and terminate. Every service is one INT 21h with the registers DOS documents; DOS
// keeps every register it does not answer in.
//
// The compiler emits 32-bit code with prefixes, in which a constant costs six bytes where the
// 16-bit form takes three: function numbers and register values are therefore loaded inside the
// assembly ("movb $n, %ah"; "ri" operands moved with movw).
#include "platform/platform.h"

bool dos_input_ready() {
  uint16_t ax;
  asm volatile("movb $0x0B, %%ah\n\tint $0x21" : "=a"(ax));
  return static_cast<uint8_t>(ax) == 0xFF;
}

uint8_t dos_read_direct() {
  uint16_t ax;
  asm volatile("movb $0x07, %%ah\n\tint $0x21" : "=a"(ax));
  return static_cast<uint8_t>(ax);
}

uint8_t dos_read_char() {
  uint16_t ax;
  asm volatile("movb $0x08, %%ah\n\tint $0x21" : "=a"(ax));
  return static_cast<uint8_t>(ax);
}

void dos_write_char(uint8_t ch) {
  // DOS answers with the character in AL.
  asm volatile("movb $0x02, %%ah\n\tint $0x21" : : "d"(ch) : "eax");
}

// Inlined at every call, so that the choice between the two forms is made for the call's own
// arguments: constants loaded in the assembly as above, values already in registers handed to
// DOS in BX, CX and DX as they are (DOS keeps them).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"  // always_inline on a function not declared inline
__attribute__((always_inline)) DosResult dos_write(uint16_t handle, const uint8_t* bytes,
                                                   uint16_t count) {
  DosResult result;
  uint16_t ax;
  if (__builtin_constant_p(handle) && __builtin_constant_p(count)) {
    asm volatile(
        "movw %w2, %%bx\n\tmovw %w3, %%cx\n\tmovw %w4, %%dx\n\tmovb $0x40, %%ah\n\tint $0x21"
        : "=@ccc"(result.failed), "=a"(ax)
        : "i"(handle), "i"(count), "ri"(bytes)
        : "ebx", "ecx", "edx", "memory");
  } else {
    asm volatile("movb $0x40, %%ah\n\tint $0x21"
                 : "=@ccc"(result.failed), "=a"(ax)
                 : "b"(handle), "c"(count), "d"(bytes)
                 : "memory");
  }
  result.value = ax;
  return result;
}
#pragma GCC diagnostic pop

DosResult dos_create(const char* name, uint16_t attributes) {
  DosResult result;
  uint16_t ax;
  asm volatile("movw %w2, %%cx\n\tmovw %w3, %%dx\n\tmovb $0x3C, %%ah\n\tint $0x21"
               : "=@ccc"(result.failed), "=a"(ax)
               : "ri"(attributes), "ri"(name)
               : "ecx", "edx", "memory");
  result.value = ax;
  return result;
}

DosResult dos_close(uint16_t handle) {
  DosResult result;
  uint16_t ax;
  asm volatile("movw %w2, %%bx\n\tmovb $0x3E, %%ah\n\tint $0x21"
               : "=@ccc"(result.failed), "=a"(ax)
               : "ri"(handle)
               : "ebx");
  result.value = ax;
  return result;
}

void dos_exit(uint8_t code) {
  asm volatile("movb $0x4C, %%ah\n\tint $0x21" : : "a"(code));
  __builtin_unreachable();
}
