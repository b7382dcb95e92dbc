// Reading a document's text file and turning it into lines of code page 437 bytes.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/docbuild/build_options.h"
#include "tools/docbuild/diagnostic.h"

namespace docbuild {

// The stored bytes of one line. Byte i stands in column i + 1 of the source line.
using LineBytes = std::vector<uint8_t>;

// The whole file. Throws BuildError ("FILE: cannot read: ...") when it cannot be read.
std::string read_source_file(const std::string& path);

// Splits content into lines (each ended by LF; a CR before the LF is dropped; a final newline
// makes no extra line) and gives each as code page 437 bytes. An empty line becomes one space.
// A character that cannot be stored is reported in problems and stands as '?' in its line, so
// that later checks still see the right columns.
std::vector<LineBytes> decode_source(const std::string& file, std::string_view content,
                                     Encoding encoding, std::vector<Diagnostic>& problems);

}  // namespace docbuild
