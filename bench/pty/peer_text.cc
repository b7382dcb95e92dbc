// SPDX-License-Identifier: MIT
#include "bench/pty/peer_text.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "cp437/cp437.h"

namespace ptybench {

namespace {

constexpr size_t HEADER_AT = 3;
constexpr size_t RECORDS_AT = 45;  // a bare image: the records follow the header

}  // namespace

DocumentText peer_text(const std::vector<uint8_t>& image) {
  // Covers the fixed header reads below, the highest being index 12.
  if (image.size() < RECORDS_AT) throw std::runtime_error("document image shorter than its header");
  DocumentText out;
  // The count is stored low byte first: 2Ch 01h gives 300 lines.
  out.lines = static_cast<uint16_t>(image[HEADER_AT] | image[HEADER_AT + 1] << 8);
  // Pairs 1 to 3 switch the colour; pair 4's character is an ordinary byte on the screen.
  const uint8_t markup[3] = {image[8], image[10], image[12]};
  size_t at = RECORDS_AT;
  for (uint16_t line = 0; line < out.lines; ++line) {
    if (at >= image.size()) throw std::runtime_error("document image ends inside its records");
    const size_t length = image[at];
    // Checked before the inner loop so that it never indexes past the image. A length of 0 passes
    // and gives an empty line.
    if (at + 1 + length > image.size())
      throw std::runtime_error("document image ends inside a line");
    for (size_t i = at + 1; i < at + 1 + length; ++i) {
      const uint8_t b = image[i];
      // The order of the tests decides overlaps: 09h becomes blanks even if a pair names it, while
      // a pair's character of 00h or FFh is dropped, not shown as a blank.
      if (b == 0x09) {
        out.utf8.append(8, ' ');
      } else if (b == markup[0] || b == markup[1] || b == markup[2]) {
        continue;
      } else if (b == 0x00 || b == 0xFF) {
        out.utf8.push_back(' ');
      } else {
        cp437::append_utf8(out.utf8, cp437::glyph(b));
      }
    }
    out.utf8.push_back('\n');
    // One length byte plus the text: a 5-byte line at 45 puts the next record at 51.
    at += 1 + length;
  }
  return out;
}

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace ptybench
