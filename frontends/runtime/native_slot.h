// SPDX-License-Identifier: MIT
// The slot in a terminal program's executable that carries its document image. A runtime is
// built with an empty slot; `docbuild --target native` copies the runtime and writes the image
// into the copy's slot, so an author needs no C++ compiler to make a program.
//
// In an ELF runtime the slot is a section the kernel does not load (own_file_slot.h); the
// program reads it from its own file. Layout in the executable file, found by its magic (which
// must occur exactly once in the file):
//   magic         16 bytes  "LESOMATIK-SLOT1" and 00h
//   capacity      u32 LE    bytes available for the image (IMAGE_SLOT_CAPACITY)
//   image_size    u32 LE    bytes of the image written; 0 in a runtime with no document
//   records_start u16 LE    where the line records begin in the image (45 on the host)
//   program       u16 LE    which program the runtime is: 1 pageview, 2 listview, 3 listprint
//   image         capacity bytes
#pragma once

#include <stdint.h>

#include "docimage/document_image.h"
#include "image_check/image_check.h"

// inline: where no code uses the constant it is left out of the object file, debug information
// included, so that the magic occurs in a runtime only at the start of its slot.
inline constexpr char IMAGE_SLOT_MAGIC[16] = "LESOMATIK-SLOT1";
// The room above the program segment prefix, as on DOS; an image that the check accepts takes
// at most MAX_IMAGE_BYTES of it.
constexpr uint32_t IMAGE_SLOT_CAPACITY = IMAGE_ROOM_BYTES;

using SlotProgram = image_check::Program;

struct NativeSlot {
  char magic[16];
  uint32_t capacity;
  uint32_t image_size;
  uint16_t records_start;
  uint16_t program;
  uint8_t image[IMAGE_SLOT_CAPACITY];
};
static_assert(sizeof(NativeSlot) == 28 + IMAGE_SLOT_CAPACITY, "no padding in the slot");
