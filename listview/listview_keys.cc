// SPDX-License-Identifier: MIT
// listview's key table. 1Bh is tested first on the code alone, then the kind of key, then the
// extended codes; every new page start is 0, page_top, or a proposal through clamp_line.
#include "listview/listview_keys.h"

#include "docimage/document_image.h"
#include "screen/screen.h"
#include "viewer/viewer_state.h"

namespace {

// Every character key, digits included: the page is not redrawn, only the status row, and the
// next page move starts 24 lines higher (not below 0).
uint16_t character_key() {
  draw_status_row();
  hide_cursor();
  viewer.redraw_pending = false;
  return one_page_back(viewer.next_line);
}

uint16_t extended_key(uint8_t code) {
  uint16_t line;
  if (paging_key_line(code, line)) return line;
  switch (code) {
    case SCAN_UP: return line_up();
    case SCAN_DOWN: return line_down();
    default:
      viewer.redraw_pending = false;  // the page on screen stands
      return viewer.page_top;
  }
}

}  // namespace

uint16_t line_up() { return clamp_line(static_cast<int16_t>(viewer.page_top - 1)); }

uint16_t line_down() {
  return clamp_line(static_cast<int16_t>(viewer.next_line - (PAGE_LINES - 1)));
}

bool listview_key_step(KeyEvent event) {
  if (event.code == KEY_ESC) return true;  // ESC, the right mouse button, extended 1Bh
  viewer.next_line = event.extended ? extended_key(event.code) : character_key();
  return false;
}
