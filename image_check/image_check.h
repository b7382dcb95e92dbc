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

namespace image_check {

// The programs that carry a document, numbered as the runtimes' slots and the DOS code images
// store them.
enum class Program : uint16_t { pageview = 1, listview = 2, listprint = 3 };

std::string_view program_name(Program program);

// What is wrong with image (from byte 0, line records from records_start to its end) for
// program, as a phrase that names it ("line 4 runs past its end"), or nothing when it keeps
// every rule.
std::optional<std::string> image_fault(std::span<const uint8_t> image, uint16_t records_start,
                                       Program program);

}  // namespace image_check
