// SPDX-License-Identifier: MIT
// The character set of the user's locale, where it is not UTF-8 (an xterm started in a Latin-1
// locale, say): text for the terminal converted to it, and what is typed converted from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace devices {

// The character set the locale names for the terminal (LC_ALL, else LC_CTYPE, else LANG, as
// the C library takes them): nothing where it is UTF-8, and for C and POSIX, in which UTF-8
// terminals are often started and which show UTF-8 as today.
std::optional<std::string> locale_charset(const char* lc_all, const char* lc_ctype,
                                          const char* lang);

// Converts between the terminal's character set and UTF-8 (iconv).
class TerminalText {
 public:
  // None: UTF-8, nothing to convert.
  explicit TerminalText(std::optional<std::string> charset = std::nullopt)
      : charset_(std::move(charset)) {}
  // The C library can convert to and from the set (always, for UTF-8).
  bool convertible() const;
  // One UTF-8 character in the terminal's set; nothing where the set lacks it.
  std::optional<std::string> character(std::string_view utf8_character) const;
  // UTF-8 text in the terminal's set; "?" for what it lacks.
  std::string to_terminal(std::string_view utf8) const;
  // What the terminal sent, in UTF-8: ASCII as it is, each other byte a character of the set
  // (a single-byte one; a byte that is none is dropped).
  std::string from_terminal(std::string_view bytes) const;

 private:
  std::optional<std::string> charset_;
};

}  // namespace devices
