// SPDX-License-Identifier: MIT
#include "frontends/web/text_view.h"

#include "cp437/cp437.h"

namespace web {
namespace {

// Offsets into the image. The line count takes two bytes, low byte first; a markup pair is an
// attribute followed by its character, so pair 2 has its attribute at 9 and its character at 10.
constexpr size_t LINE_COUNT = 3;
constexpr size_t TEXT_ATTR = 5;
constexpr size_t MARKUP_PAIRS = 7;
constexpr int PAIRS_THAT_MARK = 3;
constexpr uint8_t TAB = 0x09;
constexpr uint8_t FORM_FEED = 0x0c;
constexpr unsigned PAGE_LINES = 24;

void append_glyph(std::string& out, uint8_t byte) {
  switch (byte) {
    case 0x00: out += ' '; break;
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default: cp437::append_utf8(out, cp437::glyph(byte)); break;
  }
}

}  // namespace

std::string text_view_html(std::span<const uint8_t> image, uint16_t records_start) {
  const unsigned lines = image[LINE_COUNT] | image[LINE_COUNT + 1] << 8;
  const uint8_t text_attr = image[TEXT_ATTR];
  // The lowest pair wins when several share a character; 0 means that the byte is ordinary text.
  const auto pair_of = [&](uint8_t byte) {
    for (int p = 1; p <= PAIRS_THAT_MARK; ++p)
      if (image[MARKUP_PAIRS + 2 * static_cast<size_t>(p - 1) + 1] == byte) return p;
    return 0;
  };
  const auto open = [](std::string& out, int pair) {
    if (pair != 0) out += "<b class=\"m" + std::to_string(pair) + "\">";
  };
  const auto close = [](std::string& out, int pair) {
    if (pair != 0) out += "</b>";
  };
  std::string out = "<pre>";
  size_t at = records_start;
  uint8_t attribute = text_attr;
  int open_pair = 0;  // the pair whose emphasis is open, 0: none
  for (unsigned line = 0; line < lines; ++line) {
    // A record is a length byte and that many characters. Nothing here checks the bounds; the
    // image check has to have passed.
    const size_t length = image[at];
    const std::span<const uint8_t> text = image.subspan(at + 1, length);
    at += 1 + length;
    if (line % PAGE_LINES == 0) {  // each page of the screen starts in the text's colour
      attribute = text_attr;
      open_pair = 0;
    }
    // Blanks, TABs and markup characters count for neither side, so an empty line is not hidden. A
    // form feed that is no markup character counts as a word, which keeps the hidden span from
    // straddling the break between two pre elements.
    bool shapes = false;
    bool words = false;
    for (uint8_t byte : text) {
      if (byte >= 0xb0 && byte <= 0xdf)
        shapes = true;
      else if (byte != ' ' && byte != TAB && pair_of(byte) == 0)
        words = true;
    }
    const bool hidden = shapes && !words;
    if (hidden) out += "<span aria-hidden=\"true\">";
    // Emphasis is closed at each line's end and reopened here, so the tags nest properly inside
    // the hidden span.
    open(out, open_pair);
    for (uint8_t byte : text) {
      if (const int pair = pair_of(byte)) {
        const uint8_t pair_attr = image[MARKUP_PAIRS + 2 * static_cast<size_t>(pair - 1)];
        // The same character switches on and off: with text 1Fh and pair 20h, the first gives 20h,
        // the second 1Fh again. Another pair's character changes straight to its own attribute.
        attribute = attribute == pair_attr ? text_attr : pair_attr;
        close(out, open_pair);
        open_pair = attribute == text_attr ? 0 : pair;
        open(out, open_pair);
      } else if (byte == TAB) {
        out += "        ";
      } else if (byte == FORM_FEED) {
        // The emphasis must close before its pre element does, and is opened again on the new
        // sheet.
        close(out, open_pair);
        // The screen shows the byte's glyph; the printed page breaks there.
        out += "</pre><pre class=\"new-sheet\"><span class=\"sheet-mark\" aria-hidden=\"true\">";
        append_glyph(out, byte);
        out += "</span>";
        open(out, open_pair);
      } else {
        append_glyph(out, byte);
      }
    }
    close(out, open_pair);
    if (hidden) out += "</span>";
    out += '\n';
  }
  out += "</pre>";
  return out;
}

}  // namespace web
