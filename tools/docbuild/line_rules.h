// SPDX-License-Identifier: MIT
// What the programs rely on in every line and in the document as a whole, checked before an
// image is made, with the position of each fault.
#pragma once

#include <stdint.h>
#include <array>
#include <string>
#include <vector>

#include "tools/docbuild/build_options.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/source_text.h"

namespace docbuild {

// The characters of pairs 1 to 3: they switch colours and take no cell.
std::array<uint8_t, 3> markup_characters(const std::array<MarkupPair, 4>& pairs);

// Cells on the screen: TAB 8, a markup character 0, any other byte 1.
unsigned line_width(const LineBytes& line, const std::array<uint8_t, 3>& markup);
// Bytes of plain text: TAB 8, any other byte 1.
unsigned plain_length(const LineBytes& line);

// Appends a diagnostic when line (number, 1-based) breaks a rule of options.program: its width,
// the length of its plain text, and for listprint no markup and at most 80 bytes. origins: the
// source character of each byte (line_decoder.h), for the column of the message.
void check_line(const std::string& file, int number, const LineBytes& line,
                const std::vector<uint32_t>& origins, const BuildOptions& options,
                DiagnosticList& problems);

}  // namespace docbuild
