// SPDX-License-Identifier: MIT
// Reading a document's file, at most as much of it as could still become an image, and walking
// its lines.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/docbuild/build_options.h"
#include "tools/docbuild/diagnostic.h"

namespace docbuild {

// The stored bytes of one line. Byte i stands in column i + 1 of the source line.
using LineBytes = std::vector<uint8_t>;  // as in line_decoder.h

struct SourceText {
  std::string name;   // as messages name it: the path, or "<stdin>" for "-"
  std::string bytes;  // the file's first bytes, at most MAX_SOURCE_BYTES + SOURCE_READ_MARGIN
  bool cut = false;   // the file goes on past bytes
};

// Reads path ("-": standard input) up to the bound, and no further. Throws BuildError
// ("FILE: cannot read: ...") when it cannot be read.
SourceText read_source(const std::string& path);

// The lines of a file's content: each ended by LF (a CR before the LF is dropped), or by CR in
// a file with no LF at all; a final line end makes no extra line, and with utf8 a byte order
// mark at the start is skipped.
class SourceLines {
 public:
  SourceLines(std::string_view content, bool skip_byte_order_mark);
  // The next line's text and its 1-based number; false at the end.
  bool next(std::string_view& text, int& number);
  // Whether the lines end in CR alone, as an old Mac saved them: a content with no LF and a CR.
  bool old_mac_line_ends() const { return end_ == '\r'; }

 private:
  std::string_view content_;
  char end_ = '\n';  // what ends a line
  size_t pos_ = 0;
  int number_ = 0;
};

// Line number (1-based) of content, as SourceLines gives it; empty past the end.
std::string_view source_line(std::string_view content, int number, bool skip_byte_order_mark);

// Every line of content as stored with options (an empty line becomes one space), for tests and
// the fuzzer.
std::vector<LineBytes> decode_source(const std::string& file, std::string_view content,
                                     const BuildOptions& options, DiagnosticList& problems);

}  // namespace docbuild
