// SPDX-License-Identifier: MIT
#include "tools/docbuild/default_export_name.h"

#include <cstring>

#include "image_check/export_name.h"
#include "tools/docbuild/transliteration.h"

namespace docbuild {
namespace {

// Part of a name in ASCII capitals with only what a DOS name holds, at most limit characters.
std::string dos_part(std::string_view text, size_t limit) {
  // When transliteration gives no result the raw bytes go through instead, and the filter below
  // drops those that are not ASCII.
  const std::string ascii = transliterate(text, "ASCII").value_or(std::string(text));
  std::string out;
  for (char c : ascii) {
    // The limit counts characters kept, not read, so a dropped space or dot uses up no room.
    if (out.size() == limit) break;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // strchr also finds the terminating zero of its string, so a NUL has to be excluded first.
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      (c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr);
    if (kept) out += c;
  }
  return out;
}

}  // namespace

bool dos_device_name(std::string_view name) {
  // Without a dot, find gives npos and substr takes the whole name.
  std::string base(name.substr(0, name.find('.')));
  for (char& c : base) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  // The size test keeps COM10 from matching, and the digit test COM0.
  return base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

std::optional<std::string> export_name_from_file(std::string_view path) {
  if (path == "-") return std::nullopt;
  // Without a slash, rfind gives npos, and npos + 1 wraps to 0: the whole path is the name.
  std::string_view name = path.substr(path.rfind('/') + 1);
  while (!name.empty() && name.front() == '.') name.remove_prefix(1);
  // Searched after the leading dots are gone, so .profile becomes PROFILE and not an empty base
  // with an extension.
  const size_t dot = name.rfind('.');
  // Earlier dots are dropped by dos_part: a.b.txt gives AB.TXT.
  const std::string base = dos_part(name.substr(0, dot), 8);
  const std::string extension =
      dot == std::string_view::npos ? std::string() : dos_part(name.substr(dot + 1), 3);
  if (base.empty()) return std::nullopt;
  std::string result = extension.empty() ? base : base + "." + extension;
  // A name such as aux.txt passes the steps above but is refused here.
  if (image_check::export_name_problem(result) || dos_device_name(result)) return std::nullopt;
  return result;
}

}  // namespace docbuild
