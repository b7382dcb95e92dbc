// The program's one segment: the image at offset 100h above the program segment prefix, the
// line records from where the linker ended code and data, expand_buffer in the prefix's
// command-line area.
#include "platform/platform.h"

#include <stddef.h>

// From the linker script: the image offset where code and data end (an absolute symbol).
extern "C" const uint8_t dos_records_offset[];

namespace {
constexpr uintptr_t IMAGE_OFFSET = 0x100;
constexpr uintptr_t COMMAND_LINE_AREA = 0x80;
}  // namespace

const uint8_t* program_image() { return reinterpret_cast<const uint8_t*>(IMAGE_OFFSET); }

uint16_t program_records_start() {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(dos_records_offset));
}

uint8_t* program_expand_buffer() { return reinterpret_cast<uint8_t*>(COMMAND_LINE_AREA); }
