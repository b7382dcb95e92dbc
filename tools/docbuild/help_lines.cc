// SPDX-License-Identifier: MIT
#include "tools/docbuild/help_lines.h"

#include <algorithm>

namespace docbuild {
namespace {

constexpr size_t WIDTH = 80;

// line, then the words of text after it, a new line at indent wherever one would pass WIDTH.
std::string wrap(std::string line, size_t indent, std::string_view text) {
  std::string out;
  size_t column = line.size();
  while (!text.empty()) {
    const size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    if (column > indent && column + 1 + word.size() > WIDTH) {
      out += line + "\n";
      line = std::string(indent, ' ');
      column = indent;
    } else if (column > indent) {
      line += ' ';
      ++column;
    }
    line += word;
    column += word.size();  // bytes, not cells: these texts are ASCII
  }
  return out + line + "\n";
}

}  // namespace

std::string listed_help_line(std::string_view name, std::string_view summary) {
  constexpr size_t NAME_COLUMN = HELP_COLUMN + 2, SUMMARY_COLUMN = NAME_COLUMN + 8;
  std::string line = std::string(NAME_COLUMN, ' ') + std::string(name);
  if (!summary.empty()) line.resize(std::max(line.size() + 2, SUMMARY_COLUMN), ' ');
  return wrap(line, SUMMARY_COLUMN, summary);
}

std::string wrapped_help(std::string_view text) {
  return wrap(std::string(HELP_COLUMN, ' '), HELP_COLUMN, text);
}

}  // namespace docbuild
