// SPDX-License-Identifier: MIT
// Code page 437, the character set of the PC text screen and of every document line: the glyph
// of each byte in Unicode, the byte of a glyph, and UTF-8 both ways.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cp437 {

// The Unicode character of each byte. Bytes 01h-1Fh and 7Fh are the screen's glyphs (01h is
// U+263A '☺', 18h is U+2191 '↑', 7Fh is U+2302 '⌂'); 00h is U+0000, FFh is U+00A0. Where 00h
// is shown, the screen draws it blank: that rule is the showing side's.
char32_t glyph(uint8_t byte);

// The byte from 01h up whose glyph is c, if any. The C0 controls and DEL are no glyphs, so they
// have none; a space is 20h.
std::optional<uint8_t> byte_of(char32_t c);

// c as UTF-8.
void append_utf8(std::string& out, char32_t c);
std::string utf8(char32_t c);

// The bytes as UTF-8 glyphs, for messages and tests.
std::string to_utf8(const std::vector<uint8_t>& bytes);

// One character decoded from UTF-8: its code point and how many bytes it took. A malformed
// sequence (stray continuation byte, overlong form, surrogate, past U+10FFFF, cut short) gives no
// code point and a length of 1, so that a reader can go on after it. cut_short tells a sequence
// that is sound so far but ends with the text, for a reader whose next bytes may still come.
struct Utf8Char {
  std::optional<char32_t> code_point;
  size_t length;
  bool cut_short = false;
};
Utf8Char decode_utf8(std::string_view text, size_t pos);

}  // namespace cp437
