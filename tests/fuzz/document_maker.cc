// SPDX-License-Identifier: MIT
#include "tests/fuzz/document_maker.h"

#include <string_view>

namespace fuzz {
namespace {

constexpr uint8_t TAB = 0x09;
constexpr size_t RECORDS_START = 45;

// Names a document may carry; the programs pass the name to DOS as it stands.
constexpr std::string_view EXPORT_NAMES[] = {
    "INFOTXT.TXT", "SHARETXT.TXT", "PREISE.TXT", "PREISDR.TXT", "A", "ABCDEFGH.TXT", "X.Y", "NAME"};

// One template line: bytes up to the first that would take it past 80 cells or 128 bytes of
// plain text. A TAB is never markup, whatever the pairs say.
std::vector<uint8_t> template_line(ByteReader& in, const uint8_t (&markup)[3]) {
  const unsigned wanted = in.byte() % 160;
  std::vector<uint8_t> line;
  unsigned cells = 0, plain = 0;
  for (unsigned i = 0; i < wanted; ++i) {
    const uint8_t b = in.byte();
    const bool is_markup = b != TAB && (b == markup[0] || b == markup[1] || b == markup[2]);
    const unsigned more_cells = b == TAB ? 8 : (is_markup ? 0 : 1);
    const unsigned more_plain = b == TAB ? 8 : 1;
    if (cells + more_cells > 80 || plain + more_plain > 128) break;
    cells += more_cells;
    plain += more_plain;
    line.push_back(b);
  }
  return line;
}

}  // namespace

std::vector<uint8_t> make_document(ByteReader& in, DocumentLimits limits) {
  std::vector<uint8_t> image(RECORDS_START, 0);
  image[0] = 0xE9;
  const uint8_t flags = in.byte();
  // Without bit 0 the header is the delivered one; the fuzzer reaches the rest from there.
  uint8_t header[12] = {0x1F, 0x4E, 0x20, 0xE0, 0x50, 0xE2, 0x07, 0xE2, 0x14, 0xF1};
  if (flags & 1) {
    for (int i = 0; i < 10; ++i) header[i] = in.byte();
    // A TAB is a TAB, never a markup character (docbuild refuses such a header too).
    for (int pair = 0; pair < 3; ++pair) {
      if (header[3 + 2 * pair] == TAB) header[3 + 2 * pair] = TAB + 1;
    }
  }
  for (int i = 0; i < 10; ++i) image[5 + i] = header[i];
  image[15] = 0x0D;
  image[16] = 0x0A;
  for (int i = 17; i < 31; ++i) image[i] = ' ';
  const std::string_view name = EXPORT_NAMES[in.byte() % std::size(EXPORT_NAMES)];
  for (size_t i = 0; i < name.size(); ++i) image[31 + i] = static_cast<uint8_t>(name[i]);

  unsigned count = 1 + in.word() % limits.max_lines;
  const uint8_t markup[3] = {image[8], image[10], image[12]};
  const unsigned template_count = 1 + in.byte() % 16;
  std::vector<std::vector<uint8_t>> templates;
  for (unsigned i = 0; i < template_count; ++i) templates.push_back(template_line(in, markup));

  // As many lines as one segment holds, at least one.
  size_t size = RECORDS_START;
  unsigned stored = 0;
  for (; stored < count; ++stored) {
    const size_t record = 1 + templates[stored % template_count].size();
    if (size + record > MAX_IMAGE_BYTES) break;
    size += record;
  }
  count = stored;
  image.reserve(size);
  for (unsigned i = 0; i < count; ++i) {
    const auto& line = templates[i % template_count];
    image.push_back(static_cast<uint8_t>(line.size()));
    image.insert(image.end(), line.begin(), line.end());
  }
  image[3] = static_cast<uint8_t>(count & 0xFF);
  image[4] = static_cast<uint8_t>(count >> 8);
  return image;
}

}  // namespace fuzz
