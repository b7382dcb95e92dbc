// SPDX-License-Identifier: MIT
// A terminal whose locale's character set is not UTF-8 (an xterm started in a Latin-1 locale,
// say): what the programs show is sent in that character set, and what is typed read from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/shown_cell.h"

namespace terminal {

// The terminal's alternate character set as terminfo gives it (smacs, rmacs, acsc): the VT100
// line-drawing letters and what the terminal takes for each. Empty where it has none.
struct AlternateCharset {
  std::string enter, leave;
  std::string pairs;  // acsc: a VT100 letter, then the terminal's character, pair after pair
};

// The character set the locale names for the terminal (LC_ALL, else LC_CTYPE, else LANG, as
// the C library takes them): nothing where it is UTF-8, and for C and POSIX, in which UTF-8
// terminals are often started and which show UTF-8 as today.
std::optional<std::string> locale_charset(const char* lc_all, const char* lc_ctype,
                                          const char* lang);

// The glyph of each CP437 character in charset, one cell each so the screen stays aligned:
// what iconv converts it to; a line or block glyph the charset lacks as the alternate character
// set's (the nearest single line for a double one) where acsc has it; else "?". Where iconv
// cannot convert to charset, ASCII stands for the glyphs it has.
GlyphTable charset_glyphs(const std::string& charset, const AlternateCharset& acs);

// Converts between the terminal's character set and UTF-8 (iconv), for the notice's text and
// what is typed.
class TerminalText {
 public:
  // None: UTF-8, nothing to convert.
  explicit TerminalText(std::optional<std::string> charset = std::nullopt)
      : charset_(std::move(charset)) {}
  // UTF-8 text in the terminal's set; "?" for what it lacks.
  std::string to_terminal(std::string_view utf8) const;
  // What the terminal sent, in UTF-8: ASCII as it is, each other byte a character of the set
  // (a single-byte one; a byte that is none is dropped).
  std::string from_terminal(std::string_view bytes) const;

 private:
  std::optional<std::string> charset_;
};

}  // namespace terminal
