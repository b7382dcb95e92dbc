// SPDX-License-Identifier: MIT
// A real-mode test program built so that every copy, fill and comparison is a call of memcpy,
// memmove, memset or memcmp (-mstringop-strategy=libcall): it exits with 0 when the DOS
// platform's versions link and give the right bytes, else with the number of the first wrong
// check. Run by harness_test.cc.
#include <stddef.h>

#include "platform/platform.h"

extern "C" {
void* memcpy(void*, const void*, size_t);
void* memmove(void*, const void*, size_t);
void* memset(void*, int, size_t);
int memcmp(const void*, const void*, size_t);
}

namespace {

uint8_t buffer[64];

// Sizes pass through a volatile, so that the compiler cannot fold the calls away.
volatile size_t laundry;
size_t size(size_t n) {
  laundry = n;
  return laundry;
}

}  // namespace

[[noreturn]] void memory_probe_main() {
  for (uint8_t i = 0; i < sizeof buffer; ++i) buffer[i] = i;
  memmove(buffer + 4, buffer, size(16));  // overlapping upwards: from the end down
  if (buffer[4] != 0 || buffer[19] != 15) dos_exit(1);
  memmove(buffer, buffer + 4, size(16));  // overlapping downwards
  if (buffer[0] != 0 || buffer[15] != 15) dos_exit(2);
  memset(buffer + 32, 0xAB, size(8));
  if (buffer[31] != 31 || buffer[32] != 0xAB || buffer[39] != 0xAB || buffer[40] != 40) dos_exit(3);
  memcpy(buffer + 48, buffer + 32, size(8));
  if (buffer[48] != 0xAB || buffer[55] != 0xAB || buffer[56] != 56) dos_exit(4);
  if (memcmp(buffer + 32, buffer + 48, size(8)) != 0) dos_exit(5);
  if (memcmp(buffer, buffer + 1, size(4)) >= 0) dos_exit(6);
  if (memmove(buffer, buffer, size(0)) != buffer) dos_exit(7);
  dos_exit(0);
}
