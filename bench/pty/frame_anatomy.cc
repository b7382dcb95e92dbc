// SPDX-License-Identifier: MIT
#include "bench/pty/frame_anatomy.h"

namespace ptybench {

// One pass puts each byte into control_bytes, blanks or glyph_bytes and no other of the three, so
// together they add up to total. The forward figures describe a part of control_bytes and must not
// be added on top.
FrameAnatomy anatomy_of(std::string_view f) {
  FrameAnatomy a;
  a.total = f.size();
  size_t i = 0;
  while (i < f.size()) {
    const unsigned char c = static_cast<unsigned char>(f[i]);
    if (c == 0x1b) {
      size_t end = i + 1;
      if (end < f.size() && f[end] == '[') {
        // CSI: parameters and intermediates up to a final byte from 40h to 7Eh.
        ++end;
        while (end < f.size() && !(f[end] >= 0x40 && f[end] <= 0x7e)) ++end;
        // A sequence cut off by the end of the frame has no final byte: it counts as control but
        // as no kind of move.
        if (end < f.size()) {
          if (f[end] == 'H') ++a.cursor_moves;
          if (f[end] == 'm') ++a.colour_changes;
          if (f[end] == 'C') {
            size_t cells = 0;
            for (size_t k = i + 2; k < end; ++k) {
              if (f[k] >= '0' && f[k] <= '9') cells = cells * 10 + static_cast<size_t>(f[k] - '0');
            }
            ++a.forward_moves;
            a.forward_bytes += end + 1 - i;
            // A missing or zero parameter moves one cell: ESC[C adds 3 bytes and 1 cell, ESC[12C
            // adds 5 bytes and 12 cells.
            a.forward_cells += cells == 0 ? 1 : cells;
          }
        }
      }
      // Steps past the last byte of the sequence, clamped when the frame ended first.
      end = end < f.size() ? end + 1 : f.size();
      a.control_bytes += end - i;
      i = end;
    } else if (c < 0x20 || c == 0x7f) {
      ++a.control_bytes;
      ++i;
    } else if (c == ' ') {
      ++a.blanks;
      ++i;
    } else {
      ++a.glyph_bytes;
      ++i;
    }
  }
  return a;
}

std::string describe(const FrameAnatomy& a) {
  return std::to_string(a.total) + " bytes: " + std::to_string(a.control_bytes) + " of control (" +
         std::to_string(a.cursor_moves) + " cursor moves, " + std::to_string(a.colour_changes) +
         " colour changes, " + std::to_string(a.forward_moves) +
         " moves right: " + std::to_string(a.forward_bytes) + " bytes over " +
         std::to_string(a.forward_cells) + " cells), " + std::to_string(a.blanks) + " blanks, " +
         std::to_string(a.glyph_bytes) + " of glyphs";
}

}  // namespace ptybench
