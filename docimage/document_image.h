// SPDX-License-Identifier: MIT
// The document a program carries inside its own image: a header of display settings at image
// bytes 3 to 44 and the lines as length-prefixed records from records_start to the end of the
// image. The document is read in place and never written; nothing is copied out of it except one
// line at a time into expand_buffer.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

constexpr uint16_t HEADER_OFFSET = 3;
constexpr uint16_t HEADER_SIZE = 42;
constexpr uint16_t HEADER_END = HEADER_OFFSET + HEADER_SIZE;  // 45: code and data begin here
constexpr uint16_t EXPAND_BUFFER_SIZE = 128;
constexpr uint16_t MAX_LINE_BYTES = 128;
constexpr uint16_t MAX_LINE_CELLS = 80;
constexpr uint16_t MAX_PAGEVIEW_LINES = 6144;  // 256 pages of 24 lines
constexpr uint8_t TAB = 0x09;
constexpr uint8_t TAB_WIDTH = 8;

// A program runs in one 64 KB segment: the 256-byte program segment prefix, then the image.
// The two together take less than the segment, so the largest image is MAX_IMAGE_BYTES.
constexpr uint32_t SEGMENT_BYTES = 65536;
constexpr uint16_t PSP_BYTES = 256;
constexpr uint32_t IMAGE_ROOM_BYTES = SEGMENT_BYTES - PSP_BYTES;  // the segment above the PSP
constexpr uint32_t MAX_IMAGE_BYTES = IMAGE_ROOM_BYTES - 1;

struct MarkupPair {
  uint8_t attribute;
  uint8_t character;
};

// Image bytes 3 to 44. Numbers are little-endian, as on the PC.
struct __attribute__((packed)) DocumentHeader {
  uint16_t line_count;
  uint8_t text_attr;
  uint8_t status_attr;
  MarkupPair markup_pairs[4];  // pair 1 first
  uint8_t reserved_text[16];   // 0Dh 0Ah and 14 blanks; no program reads it
  char export_name[14];        // ASCII, 00h-ended and 00h-filled
};
static_assert(sizeof(DocumentHeader) == HEADER_SIZE, "header is 42 bytes");

// The whole image as the program sees it: byte 0 is the entry jump, the header follows, and the
// line records run from records_start to the end of the image.
struct DocumentImage {
  const uint8_t* bytes;
  uint16_t records_start;
};

// A line record is addressed by the position of its length byte.
using LineRecord = const uint8_t*;

// The image of the running program. It is found through the platform each time, never kept: on
// DOS the image's place and records_start are constants of the link, so the reads become fixed
// addresses and the code, which takes room from the document, stays small.
inline DocumentImage document_image() { return {program_image(), program_records_start()}; }

// The header alone needs only the image's place.
inline const DocumentHeader& header() {
  return *reinterpret_cast<const DocumentHeader*>(program_image() + HEADER_OFFSET);
}

inline uint8_t record_length(LineRecord record) { return record[0]; }
inline const uint8_t* record_text(LineRecord record) { return record + 1; }
inline LineRecord next_record(LineRecord record) { return record + 1 + record[0]; }
inline LineRecord first_record() {
  const DocumentImage image = document_image();
  return image.bytes + image.records_start;
}

// The record of line index. REQUIRES: index <= line_count; index == line_count gives the end
// of the image, where no record starts.
LineRecord find_line(uint16_t index);

// The 128-byte buffer expand_line writes into.
uint8_t* expand_buffer();

// Writes the plain text of record into expand_buffer (each TAB as 8 spaces, every other byte
// unchanged) and returns its length, 0 to 128. Nothing is written after the text.
uint8_t expand_line(LineRecord record);
