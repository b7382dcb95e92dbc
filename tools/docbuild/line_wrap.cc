// SPDX-License-Identifier: MIT
#include "tools/docbuild/line_wrap.h"

#include <unilbrk.h>

#include <algorithm>
#include <string>

#include "cp437/cp437.h"
#include "docimage/document_image.h"

namespace docbuild {
namespace {

unsigned cell_cost(uint8_t b, const std::array<uint8_t, 3>& markup) {
  if (b == TAB) return TAB_WIDTH;
  return std::find(markup.begin(), markup.end(), b) != markup.end() ? 0 : 1;
}

// Whether a line may be broken before each byte of line, as Unicode line breaking says of the
// glyphs the bytes show.
std::vector<bool> break_opportunities(const LineBytes& line) {
  std::string text;
  std::vector<size_t> first_byte;  // of each glyph in text
  for (uint8_t b : line) {
    first_byte.push_back(text.size());
    if (b == TAB || b == ' ') {
      text += static_cast<char>(b);
    } else {
      cp437::append_utf8(text, cp437::glyph(b));
    }
  }
  std::vector<char> breaks(text.size());
  u8_possible_linebreaks(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "UTF-8",
                         breaks.data());
  std::vector<bool> out(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    const char b = breaks[first_byte[i]];
    out[i] = b == UC_BREAK_POSSIBLE || b == UC_BREAK_HYPHENATION;
  }
  return out;
}

}  // namespace

unsigned cells_of(const LineBytes& line, const std::array<uint8_t, 3>& markup) {
  unsigned cells = 0;
  for (uint8_t b : line) cells += cell_cost(b, markup);
  return cells;
}

std::vector<StoredLine> wrap_line(const LineBytes& line, const ByteOrigins& origins, unsigned width,
                                  const std::array<uint8_t, 3>& markup) {
  if (cells_of(line, markup) <= width) return {{line, origins}};
  const std::vector<bool> may_break = break_opportunities(line);
  size_t indent = 0;
  while (indent < line.size() && line[indent] == ' ') ++indent;
  if (indent > width / 2) indent = 0;

  std::vector<StoredLine> pieces;
  size_t start = 0;
  unsigned prefix = 0;  // cells of indentation in front of the piece
  while (start < line.size()) {
    // The bytes from start that fit beside the prefix.
    size_t end = start;
    unsigned cells = prefix;
    while (end < line.size() && cells + cell_cost(line[end], markup) <= width)
      cells += cell_cost(line[end++], markup);
    size_t cut = end;
    if (end < line.size()) {
      // The last break opportunity within the room; none: the word is cut where the room ends.
      // A blank just past the room is a break as good as the one after it.
      size_t b = end;
      while (b > start && !may_break[b] && line[b] != ' ') --b;
      if (b > start) cut = b;
      if (cut == start) cut = start + 1;  // not even one byte beside the prefix: take it anyway
    }
    StoredLine piece;
    piece.bytes.assign(prefix, ' ');
    piece.origins.assign(prefix, origins[start]);
    size_t last = cut;
    while (last > start && line[last - 1] == ' ') --last;  // the blanks at the break
    piece.bytes.insert(piece.bytes.end(), line.begin() + static_cast<ptrdiff_t>(start),
                       line.begin() + static_cast<ptrdiff_t>(last));
    piece.origins.insert(piece.origins.end(), origins.begin() + static_cast<ptrdiff_t>(start),
                         origins.begin() + static_cast<ptrdiff_t>(last));
    if (last > start) pieces.push_back(std::move(piece));
    start = cut;
    while (start < line.size() && line[start] == ' ') ++start;
    prefix = static_cast<unsigned>(indent);
  }
  if (pieces.empty()) return {{LineBytes{' '}, ByteOrigins{origins.empty() ? 0 : origins[0]}}};
  return pieces;
}

}  // namespace docbuild
