// SPDX-License-Identifier: MIT
#include "tools/docbuild/suggestions.h"

#include "cp437/cp437.h"
#include "tools/docbuild/transliteration.h"

namespace docbuild {
namespace {

bool emoji(char32_t c) {
  // U+FE0F and U+200D are the variation selector and the joiner used inside emoji sequences.
  return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || c == 0xFE0F ||
         c == 0x200D || (c >= 0x1F1E6 && c <= 0x1F1FF);
}

// c in code page 437 as iconv transliterates it, as UTF-8; nothing where it has no form there.
std::optional<std::string> transliterated(char32_t c) {
  std::string utf8;
  cp437::append_utf8(utf8, c);
  const auto bytes = transliterate(utf8, "IBM437");
  if (!bytes || bytes->empty()) return std::nullopt;
  std::string text;
  // The form may be several bytes long; one unusable byte discards it whole. Control bytes must go
  // too, since glyph() would turn them into pictures.
  for (char ch : *bytes) {
    const uint8_t b = static_cast<uint8_t>(ch);
    if (b == '?' || b < 0x20) return std::nullopt;  // iconv's sign for "no form"
    cp437::append_utf8(text, cp437::glyph(b));
  }
  return text;
}

// The plain form an author would choose for the usual typography, as UTF-8.
std::optional<std::string> plain_form(char32_t c) {
  switch (c) {
    case 0x20AC: return "EUR";
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212: return "-";
    case 0x201E:
    case 0x201C:
    case 0x201D:
    case 0x201F:
    case 0x2033: return "\"";
    case 0x201A:
    case 0x2018:
    case 0x2019:
    case 0x201B:
    case 0x2032: return "'";
    case 0x2026: return "...";
    default: return std::nullopt;
  }
}

}  // namespace

std::string replacement_for(char32_t c) {
  // The joiner and the selector of an emoji's picture take no place of their own.
  if (c == 0xFE0F || c == 0x200D) return "";
  const auto text = plain_form(c) ? plain_form(c) : emoji(c) ? std::nullopt : transliterated(c);
  if (!text) return "?";
  std::string bytes;
  for (size_t pos = 0; pos < text->size();) {
    const cp437::Utf8Char ch = cp437::decode_utf8(*text, pos);
    const auto b = ch.code_point ? cp437::byte_of(*ch.code_point) : std::nullopt;
    if (!b) return "?";
    bytes += static_cast<char>(*b);
    pos += ch.length;
  }
  return bytes;
}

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
