// SPDX-License-Identifier: MIT
// The document header and line records a program carries, and the host layout of the image.
#pragma once

#include <stdint.h>

#include <array>
#include <string>
#include <vector>

#include "docimage/document_image.h"
#include "tools/docbuild/build_options.h"
#include "tools/docbuild/image_limits.h"
#include "tools/docbuild/source_text.h"

namespace docbuild {

// The part of an image that depends on the document; a target lays it out around its code.
struct CompiledDocument {
  std::array<uint8_t, HEADER_SIZE> header{};  // image bytes 3 to 44
  std::vector<uint8_t> records;               // the line records, back to back
  uint16_t line_count = 0;
  // listprint's title block as --title makes it (its 16-bit count, then its bytes); empty: the
  // program's own.
  std::vector<uint8_t> title_block;
};

// The title block (count and bytes, listprint/title_block.h) for title, the author's title in
// code page 437 bytes. REQUIRES: title.size() <= TITLE_ROOM.
std::vector<uint8_t> title_block(const std::string& title);

// The header (image bytes 3 to 44) for options and line_count, little-endian on any host.
std::array<uint8_t, HEADER_SIZE> document_header(const BuildOptions& options, uint16_t line_count);

// Appends line as one record. REQUIRES: line passed check_line (so it fits its length byte).
void append_record(std::vector<uint8_t>& records, const LineBytes& line);

// Where the records start in a host image: directly after the header.
constexpr uint16_t HOST_RECORDS_START = HEADER_END;

// The image as the host programs load it: bytes 0 to 2 zero, the header, the records from 45,
// or with a title block, the block from 45 and the records behind it.
std::vector<uint8_t> host_image(const CompiledDocument& document);
uint16_t host_records_start(const CompiledDocument& document);

}  // namespace docbuild
