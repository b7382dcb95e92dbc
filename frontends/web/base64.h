// SPDX-License-Identifier: MIT
// Base64 (RFC 4648, with padding): how the page carries its module and its document as text.
#pragma once

#include <stdint.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace web {

std::string base64_encode(std::span<const uint8_t> bytes);
// Nothing for text that is not base64 with padding (whitespace included).
std::optional<std::vector<uint8_t>> base64_decode(std::string_view text);

}  // namespace web
