// SPDX-License-Identifier: MIT
#include "tools/docbuild/transliteration.h"

#include <iconv.h>
#include <locale.h>

#include <cerrno>

namespace docbuild {

std::optional<std::string> transliterate(std::string_view utf8, const char* to_code) {
  const iconv_t cd = ::iconv_open((std::string(to_code) + "//TRANSLIT").c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // The table follows the locale of the calling thread: the UTF-8 locale's is the full one.
  static const locale_t utf8_locale =
      ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  const locale_t before =
      utf8_locale != static_cast<locale_t>(0) ? ::uselocale(utf8_locale) : nullptr;
  std::string out;
  char* in = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size();
  while (in_left > 0) {
    char buffer[256];
    char* to = buffer;
    size_t to_left = sizeof buffer;
    const size_t result = ::iconv(cd, &in, &in_left, &to, &to_left);
    out.append(buffer, static_cast<size_t>(to - buffer));
    if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      ++in;  // a byte that is no UTF-8 (or a character iconv cannot take at all)
      --in_left;
    }
  }
  if (before != nullptr) ::uselocale(before);
  ::iconv_close(cd);
  return out;
}

}  // namespace docbuild
