// SPDX-License-Identifier: MIT
// The document as the peer viewer is shown it: the text of every cell that pageview's page
// shows, as UTF-8. TABs are 8 blanks (as pageview draws them), the markup characters of pairs 1
// to 3 are removed (on pageview's screen they change the colour and take no cell), the anchors
// 00h and FFh are blanks, and every other byte is its CP437 glyph.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace ptybench {

struct DocumentText {
  std::string utf8;    // lines ended by LF
  uint16_t lines = 0;  // line_count of the image
};

// REQUIRES nothing of image: a malformed one throws std::runtime_error.
DocumentText peer_text(const std::vector<uint8_t>& image);

// The bytes of a file; throws std::runtime_error when it cannot be read.
std::vector<uint8_t> read_file(const std::string& path);

}  // namespace ptybench
