// SPDX-License-Identifier: MIT
// Breaking a line that is too wide for the screen into lines that fit, as a careful text tool
// does: at the break opportunities of Unicode line breaking (after a blank, after a hyphen, ...),
// each continuation indented as the line itself is, and a word longer than a line cut.
#pragma once

#include <stdint.h>

#include <array>
#include <vector>

#include "tools/docbuild/line_decoder.h"

namespace docbuild {

struct StoredLine {
  LineBytes bytes;
  ByteOrigins origins;  // the source character of each byte
};

// Screen cells of line: TAB 8, a markup character 0, any other byte 1.
unsigned cells_of(const LineBytes& line, const std::array<uint8_t, 3>& markup);

// The lines of at most width cells that line (code page 437 bytes, origins as line_decoder.h
// gives them) becomes. A line that fits comes back as it is. Blanks where a line is broken are
// dropped; a continuation starts with the line's leading blanks, unless they take more than half
// the width.
std::vector<StoredLine> wrap_line(const LineBytes& line, const ByteOrigins& origins, unsigned width,
                                  const std::array<uint8_t, 3>& markup);

}  // namespace docbuild
