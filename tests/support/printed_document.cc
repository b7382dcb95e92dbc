#include "tests/support/printed_document.h"

#include <vector>

#include "tests/support/fixture_image.h"

namespace fixture {

std::string printed_document(std::string_view name, bool form_feeds) {
  const std::vector<uint8_t> image = fixture::delivered(name);
  std::string out;
  for (size_t at = HEADER_END; at < image.size(); at += 1 + image[at]) {
    for (size_t i = 0; i < image[at]; ++i) {
      const char ch = static_cast<char>(image[at + 1 + i]);
      out += ch == '\t' ? std::string(TAB_WIDTH, ' ') : std::string(1, ch);
    }
    out += "\r\n";
  }
  return form_feeds ? out + "\x0c\x0c" : out;
}

}  // namespace fixture
