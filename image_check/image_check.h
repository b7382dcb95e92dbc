// SPDX-License-Identifier: MIT
// The one check of a document image: every rule a program relies on, read from the image's own
// bytes through DocumentHeader. docbuild runs it on each image before writing it; each runtime
// runs it on its own document before the machine starts, because the core trusts its image and
// a damaged one would make it read outside.
#pragma once

#include <stdint.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "image_check/program.h"

namespace image_check {

// What is wrong with image (from byte 0, line records from records_start to its end) for
// program, as a phrase that names it ("line 4 runs past its end"), or nothing when it keeps
// every rule.
std::optional<std::string> image_fault(std::span<const uint8_t> image, uint16_t records_start,
                                       Program program);

}  // namespace image_check
