// SPDX-License-Identifier: MIT
#include "viewer/page_jump.h"

#include "platform/platform.h"
#include "screen/screen.h"
#include "viewer/viewer_state.h"

InputField page_field;

namespace {

constexpr uint8_t DIGIT_VALUE_MASK = 0x0F;  // '0' to '9' are 30h to 39h

}  // namespace

const uint8_t page_prompt_text[PAGE_PROMPT_LENGTH] = {' ', 'S', 'e', 'i', 't', 'e',
                                                      ':', ' ', ' ', ' ', ' '};

void start_page_jump() { page_field = PAGE_FIELD_START; }

void show_page_prompt() {
  set_cursor(STATUS_ROW, PAGE_PROMPT_COLUMN);
  write_stdout(page_prompt_text, PAGE_PROMPT_LENGTH);
  set_cursor(STATUS_ROW, PAGE_DIGITS_COLUMN);
}

uint16_t page_start_line(uint16_t page) {
  // The page number is taken modulo 256: page 0 is page 256 (line 6120), page 257 is page 1.
  const uint8_t page_index = static_cast<uint8_t>(page - 1);
  const uint16_t line = static_cast<uint16_t>(page_index * PAGE_LINES);
  return clamp_line(static_cast<int16_t>(line));
}

uint16_t parse_page_field() {
  if (page_field.length == 0) return one_page_back(viewer.next_line);
  // From the last digit to the first, each worth ten times the one after it.
  uint16_t page = 0;
  uint16_t multiplier = 1;
  for (uint8_t i = page_field.length; i > 0; --i) {
    page = static_cast<uint16_t>(page + (page_field.chars[i - 1] & DIGIT_VALUE_MASK) * multiplier);
    multiplier = static_cast<uint16_t>(multiplier * 10);
  }
  return page_start_line(page);
}

uint16_t page_jump(uint8_t code) {
  if (code >= '0' && code <= '9') {
    // The digit that opens the prompt is not entered: the field starts empty.
    restore_cursor();
    show_page_prompt();
    if (!edit_field(page_field)) {
      viewer.next_line = parse_page_field();
      redraw_status_line();
      hide_cursor();
      viewer.redraw_pending = true;
      return viewer.next_line;
    }
  }
  // Any other key, or a cancelled prompt: the page on screen stands and nothing is drawn.
  viewer.next_line = one_page_back(viewer.next_line);
  redraw_status_line();
  hide_cursor();
  return viewer.next_line;
}
