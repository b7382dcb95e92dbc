// SPDX-License-Identifier: MIT
#include "cp437/escaped_text.h"

#include <cstdio>

#include "cp437/cp437.h"

namespace cp437 {
namespace {

// Characters that change the direction of the text after them (they could make a line read
// other than it is stored) or separate lines.
bool turns_text(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
}

// The character that starts at text[at], its length in len; nothing for a byte that starts no
// well-formed UTF-8 character (overlong forms and surrogates included).
bool decode(std::string_view text, size_t at, char32_t& c, size_t& len) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t first = byte(at);
  if (first < 0x80) {
    c = first;
    len = 1;
    return true;
  }
  char32_t min;
  if ((first & 0xE0) == 0xC0) {
    len = 2, c = first & 0x1F, min = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    len = 3, c = first & 0x0F, min = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    len = 4, c = first & 0x07, min = 0x10000;
  } else {
    return false;
  }
  if (at + len > text.size()) return false;
  for (size_t i = 1; i < len; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return false;
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  return c >= min && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

}  // namespace

bool harmless(char32_t c) { return !(c < 0x20 || (c >= 0x7F && c < 0xA0) || turns_text(c)); }

std::string escaped_character(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "<U+%04X>", static_cast<unsigned>(c));
  return text;
}

std::string escaped_byte(uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "<%02Xh>", byte);
  return text;
}

std::string escaped_text(std::string_view text, bool keep_newlines) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    char32_t c = 0;
    size_t len = 1;
    if (!decode(text, at, c, len)) {
      shown += escaped_byte(static_cast<uint8_t>(text[at]));
      at += 1;
      continue;
    }
    if (harmless(c) || (keep_newlines && c == '\n')) {
      shown.append(text.substr(at, len));
    } else {
      shown += escaped_character(c);
    }
    at += len;
  }
  return shown;
}

}  // namespace cp437
