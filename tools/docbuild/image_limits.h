// SPDX-License-Identifier: MIT
// How many bytes of line records a host image holds, and how long the file of a document that
// fits can be.
#pragma once

#include <stddef.h>

#include "docimage/document_image.h"

namespace docbuild {

// Bytes of line records in the largest host image: the most any target holds.
constexpr size_t HOST_RECORD_CAPACITY = MAX_IMAGE_BYTES - HEADER_END;

// The longest file of a document that could still fit: each record byte (a line's length byte or
// one of its characters) comes from at most 3 bytes of the file (a UTF-8 character of the BMP, or
// a line end of CR LF with an empty line's stored blank), and a byte order mark may come first.
// A longer file cannot become an image.
constexpr size_t MAX_SOURCE_BYTES = 3 * HOST_RECORD_CAPACITY + 3;

// What is read past MAX_SOURCE_BYTES, so that a message can show the line it stops in.
constexpr size_t SOURCE_READ_MARGIN = 4096;

}  // namespace docbuild
