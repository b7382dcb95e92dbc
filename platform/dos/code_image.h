// SPDX-License-Identifier: MIT
// The code image of a DOS program as the build leaves it (build/dos/<program>.bin): the program
// image from byte 0 up to where the document's line records begin, with the layout of the image
// in the place of the document header. docbuild --target dos reads that layout, writes the
// document's header over it and appends the records. The linker script (dos_program.ld) writes
// these fields.
#pragma once

#include <stdint.h>

namespace dos_image {

// Where DOS puts image byte 0 in the program's segment, above the program segment prefix.
constexpr uint16_t LOAD_OFFSET = 0x100;
// The command-line area of the program segment prefix, which serves as expand_buffer.
constexpr uint16_t EXPAND_BUFFER_OFFSET = 0x80;

// In the code image, at image bytes 3 to 20:
constexpr uint16_t MAGIC_OFFSET = 3;  // 8 bytes "LESODOS1"
constexpr char MAGIC[9] = "LESODOS1";
constexpr uint16_t RECORDS_START_OFFSET = 11;  // u16 LE: image offset where the records begin
constexpr uint16_t IMAGE_LIMIT_OFFSET = 13;    // u16 LE: the image must end at or below it
constexpr uint16_t PROGRAM_OFFSET = 15;        // u16 LE: 1 pageview, 2 listview, 3 listprint
constexpr uint16_t STACK_BOTTOM_OFFSET =
    17;  // u16 LE: segment offset where the stack ends, above .bss
// u16 LE: image offset of listprint's title block (its count, then its bytes); 0: none.
constexpr uint16_t TITLE_BLOCK_OFFSET = 19;

constexpr uint8_t NEAR_JUMP = 0xE9;
constexpr uint8_t SHORT_JUMP = 0xEB;

}  // namespace dos_image
