#include "tools/docbuild/suggestions.h"

#include <iconv.h>
#include <locale.h>

#include "cp437/cp437.h"

namespace docbuild {
namespace {

bool emoji(char32_t c) {
  return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || c == 0xFE0F ||
         c == 0x200D || (c >= 0x1F1E6 && c <= 0x1F1FF);
}

// c in code page 437 as iconv transliterates it, as UTF-8; nothing where it has no form there.
std::optional<std::string> transliterated(char32_t c) {
  static const iconv_t cd = ::iconv_open("IBM437//TRANSLIT", "UTF-32LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in_bytes[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                      static_cast<char>((c >> 16) & 0xFF), static_cast<char>(c >> 24)};
  char out_bytes[32];
  char* in = in_bytes;
  char* out = out_bytes;
  size_t in_left = sizeof in_bytes, out_left = sizeof out_bytes;
  // Transliteration follows the locale's table; the C library's UTF-8 locale has the full one,
  // whatever locale docbuild itself runs in.
  static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  const locale_t before = utf8 != static_cast<locale_t>(0) ? ::uselocale(utf8) : nullptr;
  const size_t result = ::iconv(cd, &in, &in_left, &out, &out_left);
  if (before != nullptr) ::uselocale(before);
  if (result == static_cast<size_t>(-1) || out == out_bytes) return std::nullopt;
  std::string text;
  for (const char* p = out_bytes; p < out; ++p) {
    const uint8_t b = static_cast<uint8_t>(*p);
    if (b == '?' || b < 0x20) return std::nullopt;  // iconv's sign for "no form"
    cp437::append_utf8(text, cp437::glyph(b));
  }
  return text;
}

}  // namespace

std::optional<std::string> suggestion_for(char32_t c) {
  switch (c) {
    case 0x20AC: return "code page 437 has no euro sign: write \"EUR\" in its place";
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212: return "write the hyphen \"-\" in its place";
    case 0x201E:
    case 0x201C:
    case 0x201D:
    case 0x201F:
    case 0x2033: return "write the plain quotation mark \" in its place";
    case 0x201A:
    case 0x2018:
    case 0x2019:
    case 0x201B:
    case 0x2032: return "write the apostrophe ' in its place";
    case 0x2026: return "write three dots \"...\" in its place";
    default: break;
  }
  if (emoji(c)) return "emoji have no glyph in code page 437: the PC text screen cannot show them";
  if (const auto nearest = transliterated(c))
    return "the nearest in code page 437 is \"" + *nearest + "\"";
  return std::nullopt;
}

}  // namespace docbuild
