// SPDX-License-Identifier: MIT
#include "tests/support/fixture_image.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fixture {

// Builds document images in memory and loads compiled ones from disk. image() puts the header
// fields at fixed offsets into a zeroed block, then appends one record per line: a length byte and
// the text. numbered_image() feeds it generated lines, and header_of() copies the header back out
// of such bytes.
std::vector<uint8_t> image(const std::vector<std::string>& lines, const Header& h) {
  std::vector<uint8_t> out(HEADER_END, 0);
  out[0] = 0xE9;  // an entry jump, as a DOS image would start; the host ignores it
  // The count is kept in 16 bits, low byte first: 300 lines (0x012C) give 0x2C, then 0x01.
  const uint16_t n = static_cast<uint16_t>(lines.size());
  out[3] = n & 0xFF;
  out[4] = n >> 8;
  out[5] = h.text_attr;
  out[6] = h.status_attr;
  for (int i = 0; i < 4; ++i) {
    out[7 + 2 * i] = h.pairs[i].attribute;
    out[8 + 2 * i] = h.pairs[i].character;
  }
  out[15] = 0x0D;
  out[16] = 0x0A;
  for (int i = 17; i < 31; ++i) out[i] = 0x20;
  // At most 13 bytes are copied, to offsets 31 to 43, so a longer name is cut and a shorter one
  // keeps zeros behind it.
  for (size_t i = 0; i < h.export_name.size() && i < 13; ++i) out[31 + i] = h.export_name[i];
  for (const std::string& line : lines) {
    // The length has one byte: 256 would be stored as 0, and a reader would then take the text for
    // further records.
    if (line.size() > 255) throw std::invalid_argument("fixture line longer than 255 bytes");
    out.push_back(static_cast<uint8_t>(line.size()));
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

std::vector<std::string> numbered_lines(int n) {
  std::vector<std::string> lines;
  for (int i = 0; i < n; ++i) lines.push_back("Zeile " + std::to_string(i));
  return lines;
}

std::vector<uint8_t> numbered_image(int n, const Header& header) {
  return image(numbered_lines(n), header);
}

DocumentHeader header_of(std::span<const uint8_t> image) {
  DocumentHeader header;
  std::memcpy(&header, image.data() + HEADER_OFFSET, sizeof header);
  return header;
}

std::vector<uint8_t> delivered(std::string_view name) {
  const std::string path = std::string(LESOMATIK_DOCUMENTS_DIR) + "/" + std::string(name) + ".img";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("no compiled document at " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace fixture
