// SPDX-License-Identifier: MIT
// --target dos: a real-mode DOS executable. The file is a 64-byte MZ header and the program
// image: the program's code image (lib/lesomatik/dos/<program>.bin) with the document header in
// image bytes 3 to 44, then the line records up to the end of the file. DOS loads the image at
// offset 100h of the segment of the program segment prefix (CS = SS = FFF0h relative to the load
// segment, which wraps to the prefix's segment), and the program takes that whole 64 KB segment.
#pragma once

#include <stdint.h>

#include <span>
#include <string>
#include <vector>

#include "tools/docbuild/build_options.h"
#include "tools/docbuild/image_builder.h"

namespace docbuild {

constexpr size_t MZ_HEADER_BYTES = 64;

// What the linker left in a code image's header place.
struct DosCodeImage {
  std::vector<uint8_t> bytes;  // image bytes 0 to records_start - 1
  uint16_t records_start = 0;  // image offset of the first line record
  uint16_t image_limit = 0;    // the image must end at or below this offset (.bss begins there)
  uint16_t program = 0;        // 1 pageview, 2 listview, 3 listprint
  uint16_t title_block = 0;    // image offset of listprint's title block; 0: none
};

// Reads and checks a code image (entry jump, layout magic, sizes). Throws BuildError naming file.
DosCodeImage parse_dos_code_image(std::span<const uint8_t> bytes, const std::string& file);

// The whole .EXE for document on code, which must belong to program. Throws BuildError when the
// document does not fit below .bss and the stack, or the result breaks a rule of the programs.
std::vector<uint8_t> dos_executable(const DosCodeImage& code, const CompiledDocument& document,
                                    Program program, const std::string& document_file);

// The 64-byte MZ header for an image of image_size bytes.
std::vector<uint8_t> mz_header(size_t image_size);

}  // namespace docbuild
