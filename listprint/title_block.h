// SPDX-License-Identifier: MIT
// listprint's title block: the title line the console shows before the question, as a 16-bit
// count and that many bytes (CR LF, the title, blanks up to TITLE_ROOM, CR LF). docbuild gives a
// program its author's own title: in a DOS program it writes the block over the one built in
// (the code image's layout names where it lies); a terminal program or a page gets it in its
// image, between the header and the line records, and copies it in with take_title_block().
#pragma once

#include <stdint.h>

#include "docimage/document_image.h"

constexpr uint16_t TITLE_BLOCK_LENGTH = 164;
constexpr uint16_t TITLE_ROOM = TITLE_BLOCK_LENGTH - 4;  // bytes of the title and its blanks

struct CountedText {
  uint16_t length;
  uint8_t bytes[TITLE_BLOCK_LENGTH + 1];  // and the literal's closing 00h, never written
};

// The block in the image as docbuild lays it there: the count, then its bytes.
constexpr uint16_t TITLE_BLOCK_IMAGE_BYTES = 2 + TITLE_BLOCK_LENGTH;
// Where the records start in a host image that carries a title block behind the header.
constexpr uint16_t TITLED_RECORDS_START = HEADER_END + TITLE_BLOCK_IMAGE_BYTES;

// The block listprint writes. Its name is the symbol the DOS build's layout points at.
extern "C" CountedText listprint_title_block;

// For a host image whose records begin at records_start: when a title block lies between the
// header and the records, it becomes listprint's. Returns whether one did.
bool take_title_block(const uint8_t* image, uint16_t records_start);
