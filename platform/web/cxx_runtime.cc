// SPDX-License-Identifier: MIT
// The little of the C++ runtime that the machine needs in the module: allocation over the C
// library's malloc. Without exceptions a failed allocation stops the run, as running out of
// memory would on any machine; the page reports the trap.
#include <stdlib.h>

#include <new>

void* operator new(size_t size) {
  if (void* p = malloc(size ? size : 1)) return p;
  __builtin_trap();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
