// SPDX-License-Identifier: MIT
#include "frontends/windows_console/teletype_text.h"

#include <stdint.h>

#include "cp437/cp437.h"

namespace windows_console {
namespace {

constexpr int TELETYPE_COLUMNS = 80;

}  // namespace

// On entry column must be 0 to 79, and every pass of the loop leaves it there, so a later piece
// can go on from it.
std::wstring teletype_text(std::string_view bytes, int& column) {
  std::wstring out;
  for (const char ch : bytes) {
    const uint8_t byte = static_cast<uint8_t>(ch);
    switch (byte) {
      case 0x07: out += L'\a'; break;
      case 0x08:
        // At column 0 a BS is dropped, so it never climbs to the row above.
        if (column > 0) {
          out += L'\b';
          --column;
        }
        break;
      case 0x09:
        // At least one blank is written: from column 8 a TAB gives eight, from 79 just one, and
        // the wrap below follows.
        do {
          out += L' ';
          ++column;
        } while (column % 8 != 0 && column < TELETYPE_COLUMNS);
        break;
      case 0x0A: out += L'\n'; break;
      case 0x0D:
        out += L'\r';
        column = 0;
        break;
      default:
        out += static_cast<wchar_t>(byte == 0x00 ? U' ' : cp437::glyph(byte));
        ++column;
        break;
    }
    if (column >= TELETYPE_COLUMNS) {  // the cursor goes on to the next row at once
      out += L"\r\n";
      column = 0;
    }
  }
  return out;
}

}  // namespace windows_console
