// SPDX-License-Identifier: MIT
// The program's one segment: the image at offset 100h above the program segment prefix, the
// line records from where the linker ended code and data, expand_buffer in the prefix's
// command-line area.
#include "platform/platform.h"

#include <stddef.h>

namespace {
constexpr uintptr_t IMAGE_OFFSET = 0x100;
constexpr uintptr_t COMMAND_LINE_AREA = 0x80;
}  // namespace

const uint8_t* program_image() { return reinterpret_cast<const uint8_t*>(IMAGE_OFFSET); }

uint16_t program_records_start() {
  // dos_records_offset, from the linker script, is the image offset where code and data end (an
  // absolute symbol). It is loaded as a number that the compiler is told lies below 64 KB: the
  // records' address is then one addition, not a truncation and a widening first.
  uint32_t offset;
  asm("movl $dos_records_offset, %0" : "=r"(offset));
  if (offset > 0xFFFF) __builtin_unreachable();
  return static_cast<uint16_t>(offset);
}

uint8_t* program_expand_buffer() { return reinterpret_cast<uint8_t*>(COMMAND_LINE_AREA); }
