// SPDX-License-Identifier: MIT
// Small document images for tests, laid out as a host build lays them out: bytes 0 to 2 unused,
// the header at 3 to 44, the line records from 45 on.
#pragma once

#include <stdint.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docimage/document_image.h"

namespace fixture {

struct Header {
  uint8_t text_attr = 0x1F;
  uint8_t status_attr = 0x4E;
  MarkupPair pairs[4] = {{0x20, 0xE0}, {0x50, 0xE2}, {0x07, 0xE2}, {0x14, 0xF1}};
  std::string export_name = "INFOTXT.TXT";
};

// Each line is given as its stored CP437 bytes.
std::vector<uint8_t> image(const std::vector<std::string>& lines, const Header& header = {});

// n lines "Zeile 0", "Zeile 1", ... so that a row tells which line it shows.
std::vector<std::string> numbered_lines(int n);
std::vector<uint8_t> numbered_image(int n, const Header& header = {});

// The header of an image in the host layout (bytes 3 to 44), read as the programs read it.
// REQUIRES: image holds at least HEADER_END bytes.
DocumentHeader header_of(std::span<const uint8_t> image);

// The image of a delivered document compiled by the build ("info", "handbuch", "share",
// "bestell", "preise", "preisdr"), from the build's documents folder.
std::vector<uint8_t> delivered(std::string_view name);

}  // namespace fixture
