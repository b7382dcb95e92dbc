// An independent check of a finished image: every rule the programs rely on, read from the
// image's own bytes. docbuild runs it on each image before writing it; tests and the fuzzer run
// it on whatever docbuild accepted.
#pragma once

#include <stdint.h>

#include <optional>
#include <span>
#include <string>

#include "tools/docbuild/build_options.h"

namespace docbuild {

// The first rule that image (from byte 0, line records from records_start to its end) breaks
// for program, or nothing when it keeps them all.
std::optional<std::string> image_fault(std::span<const uint8_t> image, uint16_t records_start,
                                       Program program);

}  // namespace docbuild

namespace docbuild {

// Throws BuildError ("docbuild: internal error: ...") when image_fault finds a fault: the last
// guard before an image is written.
void require_valid_image(std::span<const uint8_t> image, uint16_t records_start, Program program);

}  // namespace docbuild
