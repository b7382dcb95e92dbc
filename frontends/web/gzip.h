// SPDX-License-Identifier: MIT
// The gzip format (zlib) for what a page carries compressed: its module and its document, which
// the page inflates with the browser's DecompressionStream.
#pragma once

#include <stdint.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace web {

// The bytes in the gzip format, at zlib's best compression.
std::string gzip(std::span<const uint8_t> bytes);

// The bytes a gzip stream holds, or nothing when it is not one whole stream.
std::optional<std::vector<uint8_t>> gunzip(std::span<const uint8_t> stream);

}  // namespace web
