// SPDX-License-Identifier: MIT
#include "tools/docbuild/image_builder.h"

#include "listprint/title_block.h"

#include <algorithm>
#include <cstring>

namespace docbuild {

// Turns what depends on the document into the bytes of an image: a fixed header, line records that
// each start with their length, and an optional title block. These parts are made separately and
// gathered in a CompiledDocument. host_image joins them in that order, with the title block
// between header and records, and host_records_start gives the matching start of the records, so
// both must place the block alike.
std::array<uint8_t, HEADER_SIZE> document_header(const BuildOptions& options, uint16_t line_count) {
  DocumentHeader h{};
  h.line_count = line_count;
  h.text_attr = options.text_attr;
  h.status_attr = options.status_attr;
  for (int i = 0; i < 4; ++i) h.markup_pairs[i] = options.markup_pairs[i];
  h.reserved_text[0] = 0x0D;
  h.reserved_text[1] = 0x0A;
  std::memset(h.reserved_text + 2, ' ', sizeof h.reserved_text - 2);
  std::memset(h.export_name, 0, sizeof h.export_name);
  // At most one byte less than the field is copied: a longer name is cut, and the zero set above
  // still ends it.
  std::memcpy(h.export_name, options.export_name.data(),
              std::min(options.export_name.size(), sizeof h.export_name - 1));
  std::array<uint8_t, HEADER_SIZE> out{};
  std::memcpy(out.data(), &h, HEADER_SIZE);
  // The header's numbers are little-endian, as on the PC; write them so on any host.
  out[0] = static_cast<uint8_t>(line_count & 0xFF);
  out[1] = static_cast<uint8_t>(line_count >> 8);
  return out;
}

void append_record(std::vector<uint8_t>& records, const LineBytes& line) {
  // One byte holds the length, so a line over 255 bytes would make a reader lose its place in all
  // later records. An empty line is the single byte 0.
  records.push_back(static_cast<uint8_t>(line.size()));
  records.insert(records.end(), line.begin(), line.end());
}

uint16_t host_records_start(const CompiledDocument& document) {
  return static_cast<uint16_t>(HOST_RECORDS_START + document.title_block.size());
}

std::vector<uint8_t> host_image(const CompiledDocument& document) {
  std::vector<uint8_t> image(HOST_RECORDS_START, 0);
  std::memcpy(image.data() + HEADER_OFFSET, document.header.data(), HEADER_SIZE);
  image.insert(image.end(), document.title_block.begin(), document.title_block.end());
  image.insert(image.end(), document.records.begin(), document.records.end());
  return image;
}

std::vector<uint8_t> title_block(const std::string& title) {
  // The count, CR LF, the title and its blanks, CR LF.
  std::vector<uint8_t> block(2 + TITLE_BLOCK_LENGTH, ' ');
  block[0] = TITLE_BLOCK_LENGTH & 0xFF;
  block[1] = TITLE_BLOCK_LENGTH >> 8;
  block[2] = '\r';
  block[3] = '\n';
  // The block starts out all blanks, so a short title needs no padding step.
  std::copy(title.begin(), title.begin() + std::min<ptrdiff_t>(title.size(), TITLE_ROOM),
            block.begin() + 4);
  block[block.size() - 2] = '\r';
  block[block.size() - 1] = '\n';
  return block;
}

}  // namespace docbuild
