// SPDX-License-Identifier: MIT
// CP437 as a UTF-8 terminal shows it.
#include "frontends/console/cp437_text.h"

#include "cp437/cp437.h"

namespace console {

std::string console_text_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const uint8_t byte = static_cast<uint8_t>(ch);
    // The teletype's control bytes move the cursor or ring; every other byte is a glyph.
    if (byte == 0x07 || byte == 0x08 || byte == 0x09 || byte == 0x0A || byte == 0x0D) {
      out += ch;
    } else {
      cp437::append_utf8(out, byte == 0x00 ? U' ' : cp437::glyph(byte));
    }
  }
  return out;
}

}  // namespace console
