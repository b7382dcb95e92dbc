// SPDX-License-Identifier: MIT
#include "frontends/terminal/terminal_charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>

#include "cp437/cp437.h"
#include "frontends/terminal/cp437_glyphs.h"

namespace terminal {
namespace {

// One conversion, opened and closed with it.
class Conversion {
 public:
  Conversion(const std::string& to, const std::string& from)
      : cd_(::iconv_open(to.c_str(), from.c_str())) {}
  ~Conversion() {
    if (ok()) ::iconv_close(cd_);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // The whole of in converted, or nothing where any of it cannot be.
  std::optional<std::string> convert(std::string_view in) const {
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 4 + 8, '\0');
    char* from = const_cast<char*>(in.data());
    size_t from_left = in.size();
    char* to = out.data();
    size_t to_left = out.size();
    if (::iconv(cd_, &from, &from_left, &to, &to_left) == static_cast<size_t>(-1)) return {};
    if (::iconv(cd_, nullptr, nullptr, &to, &to_left) == static_cast<size_t>(-1)) return {};
    out.resize(out.size() - to_left);
    return out;
  }

 private:
  iconv_t cd_;
};

bool names_utf8(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
  return name == "utf8";
}

// The VT100 letter of the alternate character set for a line or block glyph; double and mixed
// lines take the single line of the same course.
char vt100_letter(char32_t glyph) {
  switch (glyph) {
    case U'─':
    case U'═': return 'q';
    case U'│':
    case U'║': return 'x';
    case U'┌':
    case U'╔':
    case U'╓':
    case U'╒': return 'l';
    case U'┐':
    case U'╗':
    case U'╖':
    case U'╕': return 'k';
    case U'└':
    case U'╚':
    case U'╙':
    case U'╘': return 'm';
    case U'┘':
    case U'╝':
    case U'╜':
    case U'╛': return 'j';
    case U'├':
    case U'╠':
    case U'╟':
    case U'╞': return 't';
    case U'┤':
    case U'╣':
    case U'╢':
    case U'╡': return 'u';
    case U'┬':
    case U'╦':
    case U'╥':
    case U'╤': return 'w';
    case U'┴':
    case U'╩':
    case U'╨':
    case U'╧': return 'v';
    case U'┼':
    case U'╬':
    case U'╫':
    case U'╪': return 'n';
    case U'█': return '0';
    case U'▒':
    case U'▓': return 'a';
    case U'░': return 'h';
    case U'°': return 'f';
    case U'±': return 'g';
    case U'·':
    case U'∙': return '~';
    case U'≤': return 'y';
    case U'≥': return 'z';
    case U'π': return '{';
    case U'£': return '}';
    case U'←': return ',';
    case U'→': return '+';
    case U'↑': return '-';
    case U'↓': return '.';
    default: return 0;
  }
}

Glyph glyph_of(std::string_view bytes) {
  Glyph g{};
  const size_t n = std::min(bytes.size(), g.bytes.size());
  std::copy_n(bytes.begin(), n, g.bytes.begin());
  g.length = static_cast<uint8_t>(n);
  return g;
}

}  // namespace

std::optional<std::string> locale_charset(const char* lc_all, const char* lc_ctype,
                                          const char* lang) {
  const char* name = nullptr;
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
    const std::string charset(locale.substr(dot + 1, locale.find('@', dot) - dot - 1));
    if (charset.empty() || names_utf8(charset)) return std::nullopt;
    return charset;
  }
  // A locale without a charset in its name (de_DE) has the one the C library gives it; where
  // the library does not know the locale, UTF-8 is taken, as before.
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  const std::string kept = previous ? previous : "C";
  if (std::setlocale(LC_CTYPE, name) == nullptr) return std::nullopt;
  const std::string charset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, kept.c_str());
  if (charset.empty() || names_utf8(charset) || charset == "ANSI_X3.4-1968") return std::nullopt;
  return charset;
}

GlyphTable charset_glyphs(const std::string& charset, const AlternateCharset& acs) {
  const Conversion conversion(charset, "UTF-8");
  GlyphTable table{};
  for (int c = 0; c < 256; ++c) {
    const char32_t glyph = cp437_glyph(static_cast<uint8_t>(c));
    Glyph& g = table[static_cast<size_t>(c)];
    // Where the C library cannot convert to the set, ASCII is taken for what every set has.
    const std::optional<std::string> converted =
        conversion.ok() ? conversion.convert(cp437::utf8(glyph))
        : glyph < 0x80  ? std::optional<std::string>(std::string(1, static_cast<char>(glyph)))
                        : std::nullopt;
    if (converted && converted->size() == 1) {
      g = glyph_of(*converted);
      continue;
    }
    const char letter = vt100_letter(glyph);
    const size_t at = letter && !acs.enter.empty() ? acs.pairs.find(letter) : std::string::npos;
    if (at != std::string::npos && at % 2 == 0 && at + 1 < acs.pairs.size()) {
      g = glyph_of(acs.enter + acs.pairs[at + 1] + acs.leave);
    } else if (converted && !converted->empty()) {
      g = glyph_of(*converted);  // several bytes of one character (a set of more than a byte)
    } else {
      g = glyph_of("?");
    }
  }
  return table;
}

std::string TerminalText::to_terminal(std::string_view utf8) const {
  if (!charset_) return std::string(utf8);
  const Conversion conversion(*charset_, "UTF-8");
  std::string out;
  for (size_t pos = 0; pos < utf8.size();) {
    const cp437::Utf8Char ch = cp437::decode_utf8(utf8, pos);
    const std::string_view one = utf8.substr(pos, ch.length ? ch.length : 1);
    pos += one.size();
    const std::optional<std::string> converted =
        conversion.ok() ? conversion.convert(one) : std::nullopt;
    if (converted) {
      out += *converted;
    } else {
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

}  // namespace terminal
