// SPDX-License-Identifier: MIT
#include "tools/docbuild/encoding_guess.h"

#include <algorithm>

#include "cp437/cp437.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/single_byte_decoder.h"

namespace docbuild {
namespace {

constexpr Encoding CANDIDATES[] = {Encoding::latin1, Encoding::windows1252, Encoding::cp437};

bool ascii_letter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

bool latin_letter(char32_t c) {
  return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || c == 0xAA || c == 0xBA;
}

bool greek(char32_t c) { return c >= 0x391 && c <= 0x3C9; }

// The signs a German text holds beside its words: quotes, dashes, the ellipsis, the euro, the
// guillemets, the section and degree signs, the bullet.
bool typographic(char32_t c) {
  switch (c) {
    case 0x201E:
    case 0x201C:
    case 0x201D:
    case 0x201A:
    case 0x2018:
    case 0x2019:
    case 0x2013:
    case 0x2014:
    case 0x2026:
    case 0x20AC:
    case 0x00AB:
    case 0x00BB:
    case 0x00A7:
    case 0x00B0:
    case 0x2022:
    case 0x00B7: return true;
    default: return false;
  }
}

bool box_drawing(char32_t c) { return c >= 0x2500 && c <= 0x259F; }

// What a high byte says for an encoding in which it is c (nothing: undefined). A markup character
// of code page 437 counts like a letter in a word, and so does a box-drawing character beside
// another (a frame); a lone one says nothing.
int weight(std::optional<char32_t> c, bool inside_word, bool markup, bool framed) {
  if (markup) return 2;
  if (!c) return -2;
  if (latin_letter(*c)) return inside_word ? 2 : 1;
  if (inside_word) return greek(*c) ? 0 : -1;
  if (box_drawing(*c)) return framed ? 2 : 0;
  if (typographic(*c)) return 1;
  if (*c < 0xA0) return -2;  // a control character
  return 0;
}

struct Tables {
  std::array<std::optional<char32_t>, 128> latin1, windows1252;
};

const Tables& tables() {
  static const Tables t = [] {
    Tables made;
    SingleByteDecoder latin1("ISO-8859-1"), windows1252("WINDOWS-1252");
    for (unsigned b = 0x80; b < 0x100; ++b) {
      made.latin1[b - 0x80] = latin1.character(static_cast<unsigned char>(b));
      made.windows1252[b - 0x80] = windows1252.character(static_cast<unsigned char>(b));
    }
    return made;
  }();
  return t;
}

std::optional<char32_t> character_in(Encoding e, uint8_t b) {
  switch (e) {
    case Encoding::latin1: return tables().latin1[b - 0x80];
    case Encoding::windows1252: return tables().windows1252[b - 0x80];
    case Encoding::cp437: return cp437::glyph(b);
    case Encoding::utf8: break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<EncodingGuess> guess_encoding(std::string_view content,
                                            const std::array<uint8_t, 3>& markup) {
  int score[3] = {0, 0, 0};
  std::optional<uint8_t> evidence[3];
  // What stands at i: 0 nothing of a word, 1 a high byte, 2 an ASCII letter.
  const auto kind = [&](size_t i) {
    if (i >= content.size()) return 0;
    const uint8_t b = static_cast<uint8_t>(content[i]);
    return ascii_letter(b) ? 2 : b >= 0x80 ? 1 : 0;
  };
  for (size_t pos = 0; pos < content.size();) {
    const cp437::Utf8Char ch = cp437::decode_utf8(content, pos);
    const uint8_t b = static_cast<uint8_t>(content[pos]);
    if (!ch.code_point && b >= 0x80) {
      // Inside a word: word bytes on both sides, a letter on one of them at least.
      const int before = pos > 0 ? kind(pos - 1) : 0, after = kind(pos + 1);
      const bool inside = before > 0 && after > 0 && (before == 2 || after == 2);
      const bool is_markup = std::find(markup.begin(), markup.end(), b) != markup.end();
      const auto boxed = [&](size_t i) {
        return i < content.size() && static_cast<uint8_t>(content[i]) >= 0x80 &&
               box_drawing(cp437::glyph(static_cast<uint8_t>(content[i])));
      };
      const bool framed = (pos > 0 && boxed(pos - 1)) || boxed(pos + 1);
      for (int i = 0; i < 3; ++i) {
        const bool cp437 = CANDIDATES[i] == Encoding::cp437;
        const int w =
            weight(character_in(CANDIDATES[i], b), inside, is_markup && cp437, framed && cp437);
        score[i] += w;
        if (w > 0 && !evidence[i]) evidence[i] = b;
      }
    }
    pos += ch.length;
  }
  // The first of the best, and only when it is better than every other: where Windows-1252 reads
  // the file as Latin-1 does, Latin-1 is named.
  int best = 0;
  for (int i = 1; i < 3; ++i) {
    if (score[i] > score[best]) best = i;
  }
  // One stray byte that could be anything is no evidence.
  if (score[best] < 2 || !evidence[best]) return std::nullopt;
  for (int i = 0; i < 3; ++i) {
    if (i == best) continue;
    const bool same_reading =
        CANDIDATES[best] != Encoding::cp437 && CANDIDATES[i] != Encoding::cp437;
    if (score[i] == score[best] && !same_reading) return std::nullopt;
  }
  const uint8_t b = *evidence[best];
  return EncodingGuess{CANDIDATES[best], b, *character_in(CANDIDATES[best], b)};
}

std::string invalid_utf8_note(std::string_view content, const std::array<uint8_t, 3>& markup) {
  const auto guess = guess_encoding(content, markup);
  if (!guess) {
    return "if the file is not in UTF-8, name its encoding: --encoding latin-1, windows-1252 or "
           "cp437";
  }
  const char* name = guess->encoding == Encoding::latin1        ? "Latin-1"
                     : guess->encoding == Encoding::windows1252 ? "Windows-1252"
                                                                : "code page 437";
  return "the file looks like " + std::string(name) + " text (" + hex_byte(guess->byte) + " is '" +
         cp437::utf8(guess->character) + "' there): try --encoding " +
         std::string(encoding_name(guess->encoding));
}

std::optional<std::string> utf8_read_as_8bit_note(std::string_view content, Encoding encoding) {
  if (encoding != Encoding::latin1 && encoding != Encoding::windows1252) return std::nullopt;
  bool beyond_ascii = false;
  for (size_t pos = 0; pos < content.size();) {
    const cp437::Utf8Char ch = cp437::decode_utf8(content, pos);
    if (!ch.code_point) return std::nullopt;
    beyond_ascii = beyond_ascii || ch.length > 1;
    pos += ch.length;
  }
  if (!beyond_ascii) return std::nullopt;
  return "the file is valid UTF-8 text: leave out --encoding " +
         std::string(encoding_name(encoding));
}

}  // namespace docbuild
