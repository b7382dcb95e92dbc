// SPDX-License-Identifier: MIT
#include "tools/docbuild/source_excerpt.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <vector>

#include "cp437/cp437.h"
#include "cp437/escaped_text.h"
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

struct Piece {
  std::string text;
  int width;
};

// The escapes every message uses (cp437/escaped_text), each character one cell.
Piece escaped(std::string text) {
  const int width = static_cast<int>(text.size());
  return {std::move(text), width};
}

Piece piece_of(char32_t c) {
  if (c == TAB) return {std::string(TAB_WIDTH, ' '), TAB_WIDTH};
  if (printable(c)) {
    std::string text;
    cp437::append_utf8(text, c);
    return {text, cells(c)};
  }
  return escaped(cp437::escaped_character(c));
}

}  // namespace

bool printable(char32_t c) {
  if (!cp437::harmless(c)) return false;
  return cells(c) > 0;
}

std::string source_excerpt(std::string_view text, int line_number, int column, Encoding encoding) {
  // Only the characters that can stand in the excerpt are looked at (each takes a cell at
  // least): a line of any length costs the same.
  const size_t at = static_cast<size_t>(std::max(column, 1) - 1);
  const size_t from = at > EXCERPT_WIDTH ? at - EXCERPT_WIDTH : 0;
  std::vector<SourceCharacter> characters;
  LineDecoder decoder(encoding);
  const bool more_behind =
      decoder.characters(text, from, at - from + EXCERPT_WIDTH + 1, characters);
  std::vector<Piece> pieces;
  for (const SourceCharacter& ch : characters) {
    if (encoding == Encoding::cp437) {
      // The anchors 00h and FFh show as nothing on the screen: here they are named.
      const uint8_t b = ch.byte;
      pieces.push_back(b == 0x00 || b == 0xFF ? escaped(cp437::escaped_byte(b))
                                              : piece_of(b == TAB ? TAB : cp437::glyph(b)));
    } else {
      pieces.push_back(ch.code_point ? piece_of(*ch.code_point)
                                     : escaped(cp437::escaped_byte(ch.byte)));
    }
  }

  const size_t before_caret = std::min(pieces.size(), at - from);
  int caret = 0, total = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i < before_caret) caret += pieces[i].width;
    total += pieces[i].width;
  }
  size_t first = 0, last = pieces.size();
  int skipped = 0;  // the width of the pieces left out in front
  if (total > EXCERPT_WIDTH || from > 0 || more_behind) {
    // A third of the room before the caret where the line goes on behind it.
    while (first < before_caret && caret - skipped > EXCERPT_WIDTH / 3)
      skipped += pieces[first++].width;
    const bool cut_front = from + first > 0;
    const int room = EXCERPT_WIDTH - (cut_front ? 3 : 0) - 3;
    int used = 0;
    for (last = first; last < pieces.size() && used + pieces[last].width <= room; ++last)
      used += pieces[last].width;
    // Where the line ends within the room, what is left of it goes to the text before.
    if (last == pieces.size() && !more_behind) {
      while (first > 0 && used + pieces[first - 1].width <= EXCERPT_WIDTH - 3) {
        used += pieces[--first].width;
        skipped -= pieces[first].width;
      }
    }
  }
  const bool cut_front = from + first > 0;
  std::string shown = cut_front ? "..." : "";
  for (size_t i = first; i < last; ++i) shown += pieces[i].text;
  if (last < pieces.size() || more_behind) shown += "...";
  const int caret_column = (cut_front ? 3 : 0) + caret - skipped;

  const std::string number = std::to_string(line_number);
  const std::string gutter =
      std::string(number.size() < 5 ? 5 - number.size() : 0, ' ') + number + " | ";
  return gutter + shown + "\n" + std::string(gutter.size() - 2, ' ') + "| " +
         std::string(static_cast<size_t>(caret_column), ' ') + "^\n";
}

}  // namespace docbuild
