/*
 * Translates character bytes to Unicode glyphs and back, and encodes glyphs as UTF-8. Two constant
 * tables and the plain ASCII range give the forward direction. The reverse table is filled by
 * calling that forward function, so a glyph changed in a table changes in both directions.
 */
#include "platform/terminal/cp437_glyphs.h"

#include <array>
#include <unordered_map>

namespace terminal {
namespace {

// 00h to 1Fh: the character generator draws symbols where ASCII has control codes.
constexpr std::array<char32_t, 32> LOW_GLYPHS = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

constexpr char32_t HOUSE = U'\u2302';  // 7Fh

// 80h to FFh: letters of western European languages, box drawing, Greek and mathematics.
constexpr std::array<char32_t, 128> HIGH_GLYPHS = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// Built on the first call and kept from then on. emplace leaves an existing entry alone, so if two
// bytes ever shared a glyph, the lower byte would win.
const std::unordered_map<char32_t, uint8_t>& bytes_by_glyph() {
  static const std::unordered_map<char32_t, uint8_t> table = [] {
    std::unordered_map<char32_t, uint8_t> t;
    // From 01h: 00h shares its blank with the space, and a typed space is 20h.
    for (int b = 1; b < 256; ++b) t.emplace(cp437_glyph(static_cast<uint8_t>(b)), static_cast<uint8_t>(b));
    return t;
  }();
  return table;
}

}  // namespace

// The four ranges cover all 256 values, so no index leaves its table: 82h reads HIGH_GLYPHS[2],
// which is é.
char32_t cp437_glyph(uint8_t byte) {
  if (byte < 0x20) return LOW_GLYPHS[byte];
  if (byte < 0x7F) return byte;
  if (byte == 0x7F) return HOUSE;
  return HIGH_GLYPHS[byte - 0x80];
}

// Bytes below 20h are keyed by their symbols, not by control codes: U+266A gives 0Dh, while U+000D
// gives none.
std::optional<uint8_t> cp437_byte(char32_t c) {
  const auto& table = bytes_by_glyph();
  const auto it = table.find(c);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // Five bits, then six: é, U+00E9, becomes C3h A9h.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Four bits, then six and six: █, U+2588, becomes E2h 96h 88h.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace terminal
