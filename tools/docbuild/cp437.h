// Code page 437, the character set of the PC text screen and of every document line.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace docbuild {

// The Unicode character shown for each byte. Bytes 01h-1Fh and 7Fh are the screen's glyphs
// (01h is U+263A '☺', 18h is U+2191 '↑', 7Fh is U+2302 '⌂'); 00h is U+0000, FFh is U+00A0.
char32_t cp437_glyph(uint8_t byte);

// The byte whose glyph is c, if any. The C0 controls and DEL have none: in a document they are
// written as their glyphs, and TAB is handled by the reader.
std::optional<uint8_t> cp437_byte(char32_t c);

// c as UTF-8.
std::string utf8(char32_t c);

// One character decoded from UTF-8: its code point and how many bytes it took. A malformed
// sequence (stray continuation byte, overlong form, surrogate, past U+10FFFF, cut short) gives no
// code point and a length of 1, so that the reader can go on after it.
struct Utf8Char {
  std::optional<char32_t> code_point;
  size_t length;
};
Utf8Char decode_utf8(std::string_view text, size_t pos);

// The bytes as UTF-8 glyphs, for messages and tests.
std::string cp437_to_utf8(const std::vector<uint8_t>& bytes);

}  // namespace docbuild
