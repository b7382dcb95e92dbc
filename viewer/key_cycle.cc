// SPDX-License-Identifier: MIT
#include "viewer/key_cycle.h"

#include "viewer/help.h"
#include "viewer/page_jump.h"
#include "viewer/print_export.h"
#include "viewer/search.h"
#include "viewer/viewer_state.h"

namespace {

constexpr uint16_t NO_LINE = 0xFFFF;  // a step that yields -1 stores 0

uint8_t capital(uint8_t ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<uint8_t>(ch - CASE_BIT) : ch;
}

// The rows of the key cycle for an extended key that no command took.
uint16_t extended_key_step(uint8_t code) {
  uint16_t line;
  if (paging_key_line(code, line)) return line;
  // Any other key: the page on screen stands. After a command covered it, draw it again.
  if (viewer.restore_pending) {
    viewer.restore_pending = false;
  } else {
    viewer.redraw_pending = false;
  }
  return viewer.page_top;
}

uint16_t character_key_step(uint8_t code) {
  if (viewer.restore_pending) {
    viewer.restore_pending = false;
    viewer.redraw_pending = true;
    return viewer.page_top;
  }
  viewer.redraw_pending = false;
  return page_jump(code);
}

}  // namespace

CommandStep command_key_step(KeyEvent event) {
  if (event.extended) {
    switch (event.code) {
      case SCAN_F7: return {begin_search(), event};
      case SCAN_F8: return {true, event};
      case SCAN_F2: begin_anchor_search(ANCHOR_F2); return {true, event};
      case SCAN_F3: begin_anchor_search(ANCHOR_F3); return {true, event};
      case SCAN_F1: return {false, show_help()};
      case SCAN_ALT_P: return {false, print_document()};
      case SCAN_ALT_D: return {false, export_document()};
      default: return {false, event};
    }
  }
  // a to z count as A to Z here, so s and w act as S and W.
  switch (capital(event.code)) {
    case 'S': return {begin_search(), event};
    case 'W': return {true, event};
    default: return {false, event};
  }
}

bool key_cycle() {
  viewer.redraw_pending = true;
  const CommandStep step = command_key_step(read_key());
  uint16_t next;
  if (step.search_requested) {
    next = search_next();  // redraw_pending stays set: the page of the hit is drawn
  } else {
    reset_hit_state();
    if (step.event.code == KEY_ESC) return true;  // ESC, and the right mouse button
    next = step.event.extended ? extended_key_step(step.event.code)
                               : character_key_step(step.event.code);
  }
  viewer.next_line = next == NO_LINE ? 0 : next;
  return false;
}
