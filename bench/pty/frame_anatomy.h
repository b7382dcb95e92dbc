// SPDX-License-Identifier: MIT
// What the bytes of one frame are made of: control sequences, blanks and the rest (glyphs), so
// that a difference in bytes per page can be explained, not only measured.
#pragma once

#include <stddef.h>

#include <string>
#include <string_view>

namespace ptybench {

struct FrameAnatomy {
  size_t total = 0;
  size_t control_bytes = 0;   // ESC sequences and C0 controls (CR, LF, BS, ...)
  size_t cursor_moves = 0;    // CSI ... H
  size_t colour_changes = 0;  // CSI ... m
  size_t forward_moves = 0;   // CSI n C: the cursor moved right over cells left as they were
  size_t forward_bytes = 0;
  size_t forward_cells = 0;
  size_t blanks = 0;       // spaces written as characters
  size_t glyph_bytes = 0;  // every other byte (UTF-8 glyphs count with all their bytes)
};

FrameAnatomy anatomy_of(std::string_view frame);

// "1586 bytes: 543 of control (23 cursor moves, 10 colour changes, 60 moves right: 190 bytes
// over 95 cells), 421 blanks, 637 of glyphs"
std::string describe(const FrameAnatomy& a);

}  // namespace ptybench
