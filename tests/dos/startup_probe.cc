// SPDX-License-Identifier: MIT
// A real-mode test program: it exits with a code whose bits name what the start-up got wrong.
//   1  the upper half of ESP is not 0
//   2  DS, ES or SS differ from CS
//   4  .bss is not zero
//   8  the direction flag is set
// Built by platform/dos with the programs' flags; run by harness_test.cc.
#include "platform/platform.h"

// Volatile, so that the compiler cannot take the never-written bytes for constant 0.
volatile uint8_t startup_probe_bss[300];
volatile uint32_t startup_probe_word;

[[noreturn]] void startup_probe_main() {
  uint32_t esp, flags;
  uint16_t cs, ds, es, ss;
  asm volatile("mov %%esp, %0" : "=r"(esp));
  asm volatile("mov %%cs, %w0\n\tmov %%ds, %w1\n\tmov %%es, %w2\n\tmov %%ss, %w3"
               : "=r"(cs), "=r"(ds), "=r"(es), "=r"(ss));
  asm volatile("pushfl\n\tpopl %0" : "=r"(flags));
  uint8_t code = 0;
  if ((esp >> 16) != 0) code |= 1;
  if (ds != cs || es != cs || ss != cs) code |= 2;
  for (uint8_t b : startup_probe_bss) {
    if (b != 0) code |= 4;
  }
  if (startup_probe_word != 0) code |= 4;
  if ((flags & 0x400) != 0) code |= 8;
  dos_exit(code);
}
