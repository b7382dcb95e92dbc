// SPDX-License-Identifier: MIT
#include "tests/support/document_text.h"

#include <filesystem>

#include "tests/support/scratch_dir.h"

namespace scratch {

// Reads a document's source text and cuts it into lines, which the two functions below join again:
// one with a chosen line end, the other without trailing blanks.
std::vector<std::string> document_lines(const std::string& name) {
  const std::string source =
      read_file(std::filesystem::path(LESOMATIK_SOURCE_DIR) / "documents" / (name + ".txt"));
  std::vector<std::string> lines;
  std::string line;
  for (const char ch : source) {
    if (ch == '\n') {
      // The move leaves line in an unspecified state, so it must be cleared before the next
      // character is added.
      lines.push_back(line.empty() ? " " : std::move(line));
      line.clear();
    } else {
      line += ch == '\t' ? std::string(8, ' ') : std::string(1, ch);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string document_text(const std::string& name, const std::string& line_end) {
  std::string text;
  for (const std::string& line : document_lines(name)) text += line + line_end;
  return text;
}

std::string exported_text(const std::string& name) {
  std::string text;
  // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so just the newline
  // is added.
  for (const std::string& line : document_lines(name))
    text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  return text;
}

}  // namespace scratch
