// SPDX-License-Identifier: MIT
// The image slot inside a terminal program's executable file (layout in
// frontends/runtime/native_slot.h).
#pragma once

#include <stdint.h>

#include <span>
#include <string>
#include <vector>

#include "tools/docbuild/build_options.h"

namespace docbuild {

// Writes image into the one slot of runtime (the executable's bytes, changed in place): checks
// that the slot is there exactly once, lies inside the file, belongs to program and holds the
// image; sets image_size and records_start and fills the rest of the slot with 00h.
// Throws BuildError naming runtime_file otherwise.
void fill_slot(std::vector<uint8_t>& runtime, const std::string& runtime_file, Program program,
               std::span<const uint8_t> image, uint16_t records_start);

}  // namespace docbuild
