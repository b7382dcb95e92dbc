// SPDX-License-Identifier: MIT
// Which encoding a document that is not UTF-8 was saved in, judged from what its bytes would be
// in each encoding an author's editor is likely to have used, so that the message about the first
// bad byte can name the right --encoding.
#pragma once

#include <stdint.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "tools/docbuild/build_options.h"

namespace docbuild {

struct EncodingGuess {
  Encoding encoding;   // latin1, windows1252 or cp437
  uint8_t byte;        // a byte of the file that shows it,
  char32_t character;  // and what it is in that encoding
};

// The likeliest encoding of the bytes in content that are no UTF-8: each such byte counts for an
// encoding where it gives a letter inside a word (ü in "für"), a letter or a typographic sign
// („ – €) or a box-drawing character beside a word, and against it where it gives a control or
// nothing. markup: the markup characters, which count for code page 437. Nothing when no
// encoding stands out.
std::optional<EncodingGuess> guess_encoding(std::string_view content,
                                            const std::array<uint8_t, 3>& markup);

// The note for the first byte that is no UTF-8: the encoding to try, or how to name one.
std::string invalid_utf8_note(std::string_view content, const std::array<uint8_t, 3>& markup);

// For a document read as encoding (latin1 or windows1252) that is valid UTF-8 with characters
// outside ASCII: a note that says so.
std::optional<std::string> utf8_read_as_8bit_note(std::string_view content, Encoding encoding);

}  // namespace docbuild
