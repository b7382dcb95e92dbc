/*
 * Converts between code page 437 bytes, Unicode code points and UTF-8. Two fixed glyph tables
 * serve the direction from byte to character, and the reverse map is filled from them on first
 * use, so the two directions cannot drift apart. utf8 and decode_utf8 work on one character at a
 * time and know nothing of the code page; cp437_to_utf8 chains the glyph lookup and the encoder
 * over a run of bytes.
 */
#include "tools/docbuild/cp437.h"

#include <array>
#include <unordered_map>

namespace docbuild {
namespace {

// 00h-1Fh as the screen shows them, then 80h-FFh. 20h-7Eh are ASCII; 7Fh is handled apart.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t kDelGlyph = 0x2302;
constexpr std::array<char32_t, 128> kHighGlyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The function-local static is built on the first call and only read afterwards; C++ guarantees
// that the initialisation runs once even with several threads.
const std::unordered_map<char32_t, uint8_t>& byte_of_glyph() {
  static const std::unordered_map<char32_t, uint8_t> table = [] {
    std::unordered_map<char32_t, uint8_t> t;
    // Byte 00h is left out, so U+0000 never becomes a key. emplace keeps the first entry for a
    // key: a glyph listed twice in the tables would leave the later byte unreachable from
    // cp437_byte.
    for (int b = 1; b < 256; ++b) t.emplace(cp437_glyph(static_cast<uint8_t>(b)), static_cast<uint8_t>(b));
    return t;
  }();
  return table;
}

}  // namespace

char32_t cp437_glyph(uint8_t byte) {
  if (byte < 0x20) return kLowGlyphs[byte];
  if (byte < 0x7F) return byte;
  if (byte == 0x7F) return kDelGlyph;
  // Only 80h-FFh get here, so the index stays within 0 to 127: E1h gives index 61h, which holds
  // U+00DF.
  return kHighGlyphs[byte - 0x80];
}

std::optional<uint8_t> cp437_byte(char32_t c) {
  // None of these is a key of the table either; the test spells out the rule and spares the
  // lookup.
  if (c < 0x20 || c == 0x7F) return std::nullopt;
  const auto& table = byte_of_glyph();
  const auto it = table.find(c);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // Example: U+00FC gives C3h BCh, since FCh >> 6 is 3 and FCh & 3Fh is 3Ch.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

Utf8Char decode_utf8(std::string_view text, size_t pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  // pos must lie inside text, as the lead byte is read before any length check.
  const uint8_t lead = byte(pos);
  if (lead < 0x80) return {lead, 1};
  size_t length;
  char32_t c;
  char32_t smallest;
  // C0h and C1h could only begin overlong forms of ASCII, so they end in the last branch together
  // with stray continuation bytes and F5h-FFh. smallest is the lowest code point that needs this
  // length.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, smallest = 0x10000;
  } else {
    return {std::nullopt, 1};
  }
  // Has to come before the loop, which reads length - 1 bytes past the lead without looking at the
  // size.
  if (pos + length > text.size()) return {std::nullopt, 1};
  for (size_t i = 1; i < length; ++i) {
    const uint8_t b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return {std::nullopt, 1};
    c = (c << 6) | (b & 0x3F);
  }
  // The lead byte alone does not rule these out: E0h 80h AFh decodes to 2Fh, below 800h, and F4h
  // 90h 80h 80h to 110000h.
  if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {std::nullopt, 1};
  return {c, length};
}

std::string cp437_to_utf8(const std::vector<uint8_t>& bytes) {
  std::string out;
  for (uint8_t b : bytes) out += utf8(cp437_glyph(b));
  return out;
}

}  // namespace docbuild
