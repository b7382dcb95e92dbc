// SPDX-License-Identifier: MIT
// The rules every document image keeps, checked from the image's own bytes and written apart
// from the image check (image_check/), so that the two can catch each other out; and the plain
// text the programs print and export, worked out the same independent way.
#pragma once

#include <stdint.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

struct ImageRules {
  bool pageview_line_limit;  // at most 6144 lines: pageview's pages are counted in 8 bits
};

// The first rule image breaks (records from records_start to its end), or nothing.
std::optional<std::string> image_rule_broken(std::span<const uint8_t> image, uint16_t records_start,
                                             ImageRules rules);

// Every line expanded (TAB as 8 spaces, every other byte as stored) and followed by CR LF.
// REQUIRES: image keeps the rules.
std::vector<uint8_t> plain_text(std::span<const uint8_t> image, uint16_t records_start);

// The stored bytes of each line. REQUIRES: image keeps the rules.
std::vector<std::vector<uint8_t>> stored_lines(std::span<const uint8_t> image,
                                               uint16_t records_start);

uint16_t image_line_count(std::span<const uint8_t> image);

}  // namespace fuzz
