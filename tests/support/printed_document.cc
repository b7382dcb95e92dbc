// SPDX-License-Identifier: MIT
#include "tests/support/printed_document.h"

#include <stdint.h>

#include "tests/support/fixture_image.h"

namespace fixture {

// Rebuilds the bytes a printer should receive: printed_document() cuts a compiled image into its
// line records and hands them to printout(), which expands tabs and adds the line ends.
std::string printout(const std::vector<std::string>& lines, bool form_feeds) {
  std::string out;
  for (const std::string& line : lines) {
    for (const char ch : line) out += ch == '\t' ? std::string(TAB_WIDTH, ' ') : std::string(1, ch);
    out += "\r\n";
  }
  return form_feeds ? out + "\x0c\x0c" : out;
}

std::string printed_document(std::string_view name, bool form_feeds) {
  const std::vector<uint8_t> image = fixture::delivered(name);
  std::vector<std::string> lines;
  // The step is the length byte plus the text: a 5-byte line at 45 puts the next record at 51.
  for (size_t at = HEADER_END; at < image.size(); at += 1 + image[at])
    lines.emplace_back(image.begin() + static_cast<std::ptrdiff_t>(at + 1),
                       image.begin() + static_cast<std::ptrdiff_t>(at + 1 + image[at]));
  return printout(lines, form_feeds);
}

}  // namespace fixture
