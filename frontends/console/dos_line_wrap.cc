// SPDX-License-Identifier: MIT
#include "frontends/console/dos_line_wrap.h"

namespace console {

// Copies the bytes through while counting the column, which outlives a call so that several writes
// can fill one row; put() wraps at 80 and so keeps it between 0 and 79.
void DosLineWrap::put(std::string& out, char ch) {
  out += ch;
  if (++column_ == COLUMNS) {
    out += "\r\n";
    column_ = 0;
  }
}

std::string DosLineWrap::lay_out(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    switch (static_cast<unsigned char>(ch)) {
      case 0x07: out += ch; break;  // the bell moves nothing
      case 0x08:
        if (column_ > 0) --column_, out += ch;
        break;
      // The body runs first, so a TAB on a stop still gives eight blanks. From column 75 five
      // blanks fill the row, and put()'s reset to 0 ends the loop.
      case 0x09: do { put(out, ' ');
        } while (column_ % 8 != 0);
        break;
      case 0x0A: out += ch; break;  // the column stays
      case 0x0D:
        column_ = 0;
        out += ch;
        break;
      default: put(out, ch); break;
    }
  }
  return out;
}

}  // namespace console
