// SPDX-License-Identifier: MIT
#include "devices/locale_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>

#include "cp437/cp437.h"

namespace devices {
namespace {

// One conversion, opened and closed with it.
class Conversion {
 public:
  // iconv_open takes the target set first and the source second, the same order as here. A pair it
  // does not know gives the descriptor -1, which ok() reports.
  Conversion(const std::string& to, const std::string& from)
      : cd_(::iconv_open(to.c_str(), from.c_str())) {}
  ~Conversion() {
    if (ok()) ::iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // The whole of in converted, or nothing where any of it cannot be.
  std::optional<std::string> convert(std::string_view in) const {
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // Four bytes out for each byte in, and eight to spare: the two bytes of "ü" get a buffer of
    // 16. Were it still too small, iconv would fail and convert would return nothing.
    std::string out(in.size() * 4 + 8, '\0');
    char* from = const_cast<char*>(in.data());
    size_t from_left = in.size();
    char* to = out.data();
    size_t to_left = out.size();
    if (::iconv(cd_, &from, &from_left, &to, &to_left) == static_cast<size_t>(-1)) return {};
    // A call without input writes what a set with shift states needs to get back to its first
    // state; to_left is final only after it.
    if (::iconv(cd_, nullptr, nullptr, &to, &to_left) == static_cast<size_t>(-1)) return {};
    out.resize(out.size() - to_left);
    return out;
  }

 private:
  iconv_t cd_;
};

// Lower case and without hyphens, "UTF-8", "utf8" and "Utf-8" all compare equal.
bool names_utf8(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
  return name == "utf8";
}

}  // namespace

std::optional<std::string> locale_charset(const char* lc_all, const char* lc_ctype,
                                          const char* lang) {
  const char* name = nullptr;
  // The first value that is set and not empty decides, even if it is "C": LC_ALL=C hides a LANG
  // that names a set.
  for (const char* value : {lc_all, lc_ctype, lang}) {
    if (value != nullptr && *value != '\0') {
      name = value;
      break;
    }
  }
  if (name == nullptr) return std::nullopt;
  const std::string_view locale(name);
  if (locale == "C" || locale == "POSIX") return std::nullopt;
  const size_t dot = locale.find('.');
  if (dot != std::string_view::npos) {
    // In "de_DE.ISO-8859-15@euro" the dot is at 5 and the @ at 17, so 11 characters are taken:
    // "ISO-8859-15". Without an @ the count comes out huge and substr stops at the end of the
    // name.
    const std::string charset(locale.substr(dot + 1, locale.find('@', dot) - dot - 1));
    if (charset.empty() || names_utf8(charset)) return std::nullopt;
    return charset;
  }
  // A locale without a charset in its name (de_DE) has the one the C library gives it; where
  // the library does not know the locale, UTF-8 is taken, as before.
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  // Copied, since the next setlocale may overwrite the string behind the pointer. The locale
  // belongs to the whole process, so it has to be put back.
  const std::string kept = previous ? previous : "C";
  if (std::setlocale(LC_CTYPE, name) == nullptr) return std::nullopt;
  // Copied before the locale is restored, as the answer belongs to the locale now set.
  const std::string charset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, kept.c_str());
  // ANSI_X3.4-1968 is the C library's name for plain ASCII; it is treated like C and POSIX.
  if (charset.empty() || names_utf8(charset) || charset == "ANSI_X3.4-1968") return std::nullopt;
  return charset;
}

bool TerminalText::convertible() const { return !charset_ || Conversion(*charset_, "UTF-8").ok(); }

std::optional<std::string> TerminalText::character(std::string_view utf8_character) const {
  if (!charset_) return std::string(utf8_character);
  const Conversion conversion(*charset_, "UTF-8");
  if (!conversion.ok()) return std::nullopt;
  return conversion.convert(utf8_character);
}

std::string TerminalText::to_terminal(std::string_view utf8) const {
  if (!charset_) return std::string(utf8);
  const Conversion conversion(*charset_, "UTF-8");
  std::string out;
  for (size_t pos = 0; pos < utf8.size();) {
    const cp437::Utf8Char ch = cp437::decode_utf8(utf8, pos);
    // A decoded length of 0 counts as one byte, so that pos moves on in every round.
    const std::string_view one = utf8.substr(pos, ch.length ? ch.length : 1);
    pos += one.size();
    const std::optional<std::string> converted =
        conversion.ok() ? conversion.convert(one) : std::nullopt;
    if (converted) {
      out += *converted;
    } else {
      // ASCII passes even where no conversion could be opened, which keeps escape sequences whole.
      // Anything else becomes one "?" per decoded character, not per byte.
      out += one.size() == 1 && static_cast<unsigned char>(one[0]) < 0x80 ? std::string(one) : "?";
    }
  }
  return out;
}

std::string TerminalText::from_terminal(std::string_view bytes) const {
  if (!charset_) return std::string(bytes);
  const Conversion conversion("UTF-8", *charset_);
  std::string out;
  for (const char byte : bytes) {
    if (static_cast<unsigned char>(byte) < 0x80 || !conversion.ok()) {
      if (static_cast<unsigned char>(byte) < 0x80) out += byte;
      continue;
    }
    if (const std::optional<std::string> converted = conversion.convert(std::string_view(&byte, 1)))
      out += *converted;
  }
  return out;
}

}  // namespace devices
