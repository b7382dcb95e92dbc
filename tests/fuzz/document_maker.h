// SPDX-License-Identifier: MIT
// Turns fuzz bytes into a document image that keeps every rule the programs rely on: any
// header values, any bytes in the lines (cut where a line would grow too wide or too long), and
// up to as many lines as the program and one segment take (MAX_IMAGE_BYTES). A few template lines
// repeated give long documents from short inputs.
#pragma once

#include <stdint.h>

#include <vector>

#include "docimage/document_image.h"
#include "tests/fuzz/byte_reader.h"

namespace fuzz {

struct DocumentLimits {
  unsigned max_lines;  // 6144 for pageview, 65535 for the others
};

// The image in the host layout: bytes 0 to 2 unused, the header, the records from 45.
std::vector<uint8_t> make_document(ByteReader& in, DocumentLimits limits);

}  // namespace fuzz
