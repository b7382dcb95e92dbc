// DOS interrupt 21h for the real-mode programs: keyboard input, console output, the handle
// services and terminate. Every service is one INT 21h with the registers DOS documents;
// DOS keeps every register it does not answer in.
#include "platform/platform.h"

namespace {

constexpr uint16_t ah(uint8_t function) { return static_cast<uint16_t>(function << 8); }

// AH = function, AL = al; returns AL.
inline uint8_t dos_al(uint8_t function, uint8_t al = 0) {
  uint16_t ax = static_cast<uint16_t>(ah(function) | al);
  asm volatile("int $0x21" : "+a"(ax) : : "memory");
  return static_cast<uint8_t>(ax);
}

}  // namespace

bool dos_input_ready() { return dos_al(0x0B) == 0xFF; }

uint8_t dos_read_direct() { return dos_al(0x07); }

uint8_t dos_read_char() { return dos_al(0x08); }

void dos_write_char(uint8_t ch) {
  uint16_t ax = ah(0x02);
  asm volatile("int $0x21" : "+a"(ax) : "d"(ch) : "memory");
}

DosResult dos_write(uint16_t handle, const uint8_t* bytes, uint16_t count) {
  DosResult result;
  uint16_t ax = ah(0x40);
  asm volatile("int $0x21"
               : "=@ccc"(result.failed), "+a"(ax)
               : "b"(handle), "c"(count), "d"(bytes)
               : "memory");
  result.value = ax;
  return result;
}

DosResult dos_create(const char* name, uint16_t attributes) {
  DosResult result;
  uint16_t ax = ah(0x3C);
  asm volatile("int $0x21"
               : "=@ccc"(result.failed), "+a"(ax)
               : "c"(attributes), "d"(name)
               : "memory");
  result.value = ax;
  return result;
}

DosResult dos_close(uint16_t handle) {
  DosResult result;
  uint16_t ax = ah(0x3E);
  asm volatile("int $0x21" : "=@ccc"(result.failed), "+a"(ax) : "b"(handle) : "memory");
  result.value = ax;
  return result;
}

void dos_exit(uint8_t code) {
  asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(ah(0x4C) | code)));
  __builtin_unreachable();
}
