// SPDX-License-Identifier: MIT
// The page renderer: document lines straight into text video memory, with the colour markup.
#include "platform/platform.h"
#include "screen/screen.h"

namespace {

// A markup character toggles between its pair's attribute and text_attr (never base_attr).
uint8_t toggled(uint8_t attr, const MarkupPair& pair, uint8_t text_attr) {
  return attr == pair.attribute ? text_attr : pair.attribute;
}

}  // namespace

LineRecord draw_line(LineRecord record, uint8_t row, uint8_t& attr) {
  const DocumentHeader& h = header();
  const uint8_t* text = record_text(record);
  const uint8_t n = record_length(record);
  uint16_t offset = static_cast<uint16_t>(row * ROW_BYTES);
  // Tests in the order TAB, pair 1, pair 2, pair 3: of two pairs with one character, the lower
  // one always wins. Cells follow one another without clipping; lines are at most 80 cells.
  for (uint8_t i = 0; i < n; ++i) {
    const uint8_t b = text[i];
    if (b == TAB) {
      for (uint8_t k = 0; k < TAB_WIDTH; ++k, offset += 2)
        video_write_word(screen.video_segment, offset, static_cast<uint16_t>(attr << 8 | ' '));
    } else if (b == h.markup_pairs[0].character) {
      attr = toggled(attr, h.markup_pairs[0], h.text_attr);
    } else if (b == h.markup_pairs[1].character) {
      attr = toggled(attr, h.markup_pairs[1], h.text_attr);
    } else if (b == h.markup_pairs[2].character) {
      attr = toggled(attr, h.markup_pairs[2], h.text_attr);
    } else {
      video_write_word(screen.video_segment, offset, static_cast<uint16_t>(attr << 8 | b));
      offset += 2;
    }
  }
  return next_record(record);
}

void draw_page(uint16_t& next_line) {
  clear_text_area();
  const uint16_t line_count = header().line_count;
  if (next_line >= line_count) return;  // no line left: nothing is drawn
  LineRecord record = find_line(next_line);
  uint8_t attr = screen.base_attr;  // once per page; markup left open carries to the next line
  const uint16_t remaining = static_cast<uint16_t>(line_count - next_line);
  const uint16_t count = remaining < PAGE_LINES ? remaining : PAGE_LINES;
  for (uint16_t row = 0; row < count; ++row) {
    record = draw_line(record, static_cast<uint8_t>(row), attr);
    ++next_line;
  }
}
