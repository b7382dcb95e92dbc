#include "tools/docbuild/source_excerpt.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cp437/cp437.h"
#include "docimage/document_image.h"
#include "tools/docbuild/line_decoder.h"

namespace docbuild {
namespace {

// The terminal cells c takes, as the C library's UTF-8 locale tells (-1: not printable, 0: none).
int cells(char32_t c) {
  static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 == static_cast<locale_t>(0)) return c < 0x7F ? 1 : -1;
  const locale_t before = ::uselocale(utf8);
  const int width = ::wcwidth(static_cast<wchar_t>(c));
  ::uselocale(before);
  return width;
}

// Characters that change the direction of the text after them (they could make a line read
// other than it is stored) or separate lines.
bool turns_text(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
}

struct Piece {
  std::string text;
  int width;
};

Piece escaped(const char* format, unsigned value) {
  char text[16];
  const int n = std::snprintf(text, sizeof text, format, value);
  return {text, n};
}

Piece piece_of(char32_t c) {
  if (c == TAB) return {std::string(TAB_WIDTH, ' '), TAB_WIDTH};
  if (printable(c)) {
    std::string text;
    cp437::append_utf8(text, c);
    return {text, cells(c)};
  }
  return escaped("<U+%04X>", static_cast<unsigned>(c));
}

}  // namespace

bool printable(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || turns_text(c)) return false;
  return cells(c) > 0;
}

std::string source_excerpt(std::string_view text, int line_number, int column, Encoding encoding) {
  std::vector<Piece> pieces;
  if (encoding == Encoding::cp437) {
    for (char ch : text) {
      const uint8_t b = static_cast<uint8_t>(ch);
      // The anchors 00h and FFh show as nothing on the screen: here they are named.
      pieces.push_back(b == 0x00 || b == 0xFF ? escaped("<%02Xh>", b)
                                              : piece_of(b == TAB ? TAB : cp437::glyph(b)));
    }
  } else {
    LineDecoder decoder(encoding);
    std::vector<SourceCharacter> characters;
    decoder.characters(text, characters);
    for (const SourceCharacter& ch : characters)
      pieces.push_back(ch.code_point ? piece_of(*ch.code_point) : escaped("<%02Xh>", ch.byte));
  }

  const size_t before_caret = std::min(pieces.size(), static_cast<size_t>(std::max(column, 1) - 1));
  int caret = 0, total = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i < before_caret) caret += pieces[i].width;
    total += pieces[i].width;
  }
  size_t first = 0, last = pieces.size();
  int skipped = 0;  // the width of the pieces left out in front
  if (total > EXCERPT_WIDTH) {
    // A third of the room before the caret where the line goes on behind it.
    while (first < before_caret && caret - skipped > EXCERPT_WIDTH / 3)
      skipped += pieces[first++].width;
    const int room = EXCERPT_WIDTH - (first > 0 ? 3 : 0) - 3;
    int used = 0;
    for (last = first; last < pieces.size() && used + pieces[last].width <= room; ++last)
      used += pieces[last].width;
    // Where the line ends within the room, what is left of it goes to the text before.
    if (last == pieces.size()) {
      const int fill = EXCERPT_WIDTH - 3;
      while (first > 0 && used + pieces[first - 1].width <= fill) {
        used += pieces[--first].width;
        skipped -= pieces[first].width;
      }
    }
  }
  std::string shown = first > 0 ? "..." : "";
  for (size_t i = first; i < last; ++i) shown += pieces[i].text;
  if (last < pieces.size()) shown += "...";
  const int caret_column = (first > 0 ? 3 : 0) + caret - skipped;

  const std::string number = std::to_string(line_number);
  const std::string gutter =
      std::string(number.size() < 5 ? 5 - number.size() : 0, ' ') + number + " | ";
  return gutter + shown + "\n" + std::string(gutter.size() - 2, ' ') + "| " +
         std::string(static_cast<size_t>(caret_column), ' ') + "^\n";
}

}  // namespace docbuild
