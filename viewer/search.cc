// SPDX-License-Identifier: MIT
#include "viewer/search.h"

#include "platform/platform.h"
#include "screen/screen.h"
#include "viewer/page_jump.h"
#include "viewer/viewer_state.h"

SearchState search;
InputField search_field;

namespace {

constexpr uint8_t SEARCH_PROMPT_LENGTH = 20;
constexpr uint8_t SEARCH_PROMPT[SEARCH_PROMPT_LENGTH] = {' ', 'S', 'u', 'c', 'h', ':', ' ',
                                                         ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                                         ' ', ' ', ' ', ' ', ' ', ' '};

bool is_markup(uint8_t ch) {
  const DocumentHeader& h = header();
  return ch == h.markup_pairs[0].character || ch == h.markup_pairs[1].character ||
         ch == h.markup_pairs[2].character;
}

// Both passes of a search run from the page on screen: first to the end of the document, then,
// unless that page is the first one, from the top back to it.
void prepare_passes() {
  search.search_end_line = header().line_count;
  search.search_last_line = viewer.page_top;
  search.search_wrap_line = viewer.page_top;
  if (viewer.page_top != 0) search.search_wrap_pending = true;
}

// One pass over the lines after search_last_line up to search_end_line (exclusive). On a hit
// records it and sets top to the first line of its page.
bool run_pass(uint16_t& top) {
  const uint16_t end_line = search.search_end_line;
  uint16_t line = static_cast<uint16_t>(search.search_last_line + 1);
  if (line >= end_line) return false;
  LineRecord record = find_line(line);
  for (; line < end_line; line = static_cast<uint16_t>(line + 1)) {
    uint8_t column;
    if (find_in_line(record, search_field, column)) {
      search.search_last_line = line;
      search.hit_column = column;
      top = page_start_line(static_cast<uint16_t>(line / PAGE_LINES + 1));
      search.hit_row = static_cast<uint8_t>(line - top);
      search.hit_shown = true;
      return true;
    }
    record = next_record(record);
  }
  return false;
}

}  // namespace

void start_search() {
  search.search_last_line = 0;
  search.search_end_line = 0;
  search.search_wrap_line = 0;
  search.search_wrap_pending = false;
  search.hit_column = 0;
  search.hit_row = 0;
  search.hit_shown = false;
  search.anchor_active = false;
  search_field = SEARCH_FIELD_START;
}

void fold_text(InputField& text) {
  for (uint8_t i = 0; i < text.length; ++i) text.chars[i] = fold(text.chars[i]);
}

bool find_in_line(LineRecord record, const InputField& text, uint8_t& column) {
  const uint16_t n = text.length;
  const uint16_t length = record_length(record);
  if (n == 0) return false;  // an empty text (Enter at once) matches no line
  const uint8_t* bytes = record_text(record);
  // Only offsets where the whole text fits: a match never runs on into the next line.
  for (uint16_t i = 0; i + n <= length; ++i) {
    const uint8_t* at = bytes + i;
    for (uint16_t k = 0; fold(at[k]) == text.chars[k] && !is_markup(at[k]);) {
      if (++k == n) {
        column = static_cast<uint8_t>(i);
        return true;
      }
    }
  }
  return false;
}

uint8_t hit_screen_column(LineRecord record, uint8_t column) {
  const uint8_t* bytes = record_text(record);
  uint8_t cells = column;
  for (uint8_t i = 0; i < column; ++i) {
    // In the order draw_line tests them: a TAB first, then the markup characters.
    if (bytes[i] == TAB) {
      cells = static_cast<uint8_t>(cells + (TAB_WIDTH - 1));
    } else if (is_markup(bytes[i])) {
      cells = static_cast<uint8_t>(cells - 1);
    }
  }
  return cells;
}

uint8_t highlight_attr() {
  return colour_screen() ? static_cast<uint8_t>(header().status_attr | BRIGHT_BIT) : MONO_HIGHLIGHT;
}

bool begin_search() {
  set_cursor(STATUS_ROW, SEARCH_PROMPT_COLUMN);
  write_stdout(SEARCH_PROMPT, SEARCH_PROMPT_LENGTH);
  restore_cursor();
  set_cursor(STATUS_ROW, SEARCH_TEXT_COLUMN);
  if (edit_field(search_field)) {
    // Cancelled: nothing is searched and the search state stays as it was.
    redraw_status_line();
    hide_cursor();
    return false;
  }
  fold_text(search_field);
  redraw_status_line();
  hide_cursor();
  prepare_passes();
  return true;
}

void begin_anchor_search(uint8_t anchor) {
  search.anchor_active = true;
  search_field.length = 1;
  search_field.chars[0] = anchor;
  // From the line after the hit on screen (or after the page's top line when there is none).
  uint16_t start = static_cast<uint16_t>(viewer.page_top + search.hit_row + 1);
  if (start >= header().line_count) start = 0;
  // Moved, not only read: the passes begin after it, a failed anchor search returns before it.
  viewer.page_top = start;
  prepare_passes();
}

uint16_t search_next() {
  uint16_t top;
  if (run_pass(top)) return top;
  if (search.search_wrap_pending) {
    // Once from the top; line 0 itself is not examined.
    search.search_last_line = 0;
    search.search_wrap_pending = false;
    search.search_end_line = search.search_wrap_line;
    if (run_pass(top)) return top;
  }
  dos_write_char(BELL);
  reset_hit_state();
  if (search.anchor_active) {
    // An anchor search that found nothing goes back to the line before the one it began after.
    search.anchor_active = false;
    return viewer.page_top == 0 ? 0 : static_cast<uint16_t>(viewer.page_top - 1);
  }
  return viewer.page_top;
}

void show_hit() {
  if (!search.hit_shown) return;
  const uint8_t column = hit_screen_column(find_line(search.search_last_line), search.hit_column);
  const uint8_t attr = highlight_attr();
  // Attribute bytes only: the characters stay as the page drew them.
  for (uint8_t k = 0; k < search_field.length; ++k) {
    const uint16_t cell = static_cast<uint16_t>(search.hit_row * SCREEN_COLUMNS + column + k);
    video_write_byte(screen.video_segment, static_cast<uint16_t>(cell * 2 + 1), attr);
  }
}

void reset_hit_state() {
  search.hit_row = 0;
  search.hit_column = 0;
  search.search_wrap_line = 0;
  search.hit_shown = false;
}
