// The document header and line records a program carries, and the host layout of the image.
#pragma once

#include <stdint.h>

#include <array>
#include <string>
#include <vector>

#include "docimage/document_image.h"
#include "tools/docbuild/build_options.h"
#include "tools/docbuild/source_text.h"

namespace docbuild {

// The part of an image that depends on the document; a target lays it out around its code.
struct CompiledDocument {
  std::array<uint8_t, HEADER_SIZE> header{};  // image bytes 3 to 44
  std::vector<uint8_t> records;               // the line records, back to back
  uint16_t line_count = 0;
};

// REQUIRES: lines passed check_lines for options (so each fits its length byte).
CompiledDocument compile_document(const std::vector<LineBytes>& lines, const BuildOptions& options);

// Where the records start in a host image: directly after the header.
constexpr uint16_t HOST_RECORDS_START = HEADER_END;

// The image as the host programs load it: bytes 0 to 2 zero, the header, the records from 45.
std::vector<uint8_t> host_image(const CompiledDocument& document);

// Throws BuildError (for the document file) when an image of image_size bytes is more than
// MAX_IMAGE_BYTES: it would reach 64 KB together with the program segment prefix.
void check_image_fits(const std::string& document_file, size_t image_size);

}  // namespace docbuild
