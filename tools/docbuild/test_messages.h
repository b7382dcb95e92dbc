// SPDX-License-Identifier: MIT
// What docbuild printed, taken apart for the tests: the message lines without the source lines
// and carets shown under them.
#pragma once

#include <string>

namespace docbuild::testing {

inline long count_of(const std::string& text, const std::string& what) {
  long n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The lines of err that are messages ("FILE:LINE:COL: error: ..." and notes), each with its
// newline; the excerpts under them begin with a blank.
inline std::string messages_of(const std::string& err) {
  std::string out;
  for (size_t start = 0, end; (end = err.find('\n', start)) != std::string::npos; start = end + 1) {
    if (err[start] != ' ') out += err.substr(start, end - start + 1);
  }
  return out;
}

// How many source lines with a caret under them err holds (each excerpt has two gutters).
inline long excerpts_of(const std::string& err) { return count_of(err, " | ") / 2; }

}  // namespace docbuild::testing
