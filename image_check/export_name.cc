// SPDX-License-Identifier: MIT
#include "image_check/export_name.h"

#include <cstring>

namespace image_check {
namespace {

// Characters DOS accepts in a file name besides letters and digits.
bool name_character(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // strchr also matches the string's ending zero, so a NUL character has to be turned away first.
  return c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

}  // namespace

std::optional<std::string> export_name_problem(std::string_view name) {
  if (name.empty()) return "is empty";
  // A name with both a drive and a path, such as C:\A.TXT, is reported for its drive.
  if (name.find(':') != std::string_view::npos) return "names a drive; give a plain file name";
  if (name.find_first_of("/\\") != std::string_view::npos)
    return "holds a path; give a plain file name";
  for (char c : name) {
    if (c != '.' && !name_character(c)) {
      // As an unsigned byte, 80h and above compares as large and not as negative, so the message
      // never quotes it raw.
      const unsigned char u = static_cast<unsigned char>(c);
      if (u < 0x20 || u >= 0x7F) return "holds a byte that is not a printable ASCII character";
      return std::string("holds '") + c + "', which a DOS file name cannot";
    }
  }
  // Splits at the first dot. A.B.C gives the extension B.C, which is refused for its dot, and
  // README. is refused for its empty extension. Without a dot, substr takes the whole name as
  // base.
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  const bool fits =
      !base.empty() && base.size() <= 8 &&
      (dot == std::string_view::npos || (!extension.empty() && extension.size() <= 3 &&
                                         extension.find('.') == std::string_view::npos));
  if (!fits) return "is not a DOS file name (1 to 8 characters, optionally a dot and 1 to 3 more)";
  return std::nullopt;
}

}  // namespace image_check
