// SPDX-License-Identifier: MIT
// The paging state shared by the viewers, and the line clamp.
#include "docimage/document_image.h"
#include "input/key_event.h"
#include "screen/screen.h"
#include "viewer/viewer_state.h"

ViewerState viewer;

void start_viewer(const ScreenProfile& profile) {
  open_screen(profile);
  viewer = VIEWER_START;
  mouse_startup();
  save_cursor_shape();
  hide_cursor();
  detect_video_segment();
  setup_screen();
}

void draw_pending_page() {
  if (!viewer.redraw_pending) return;
  viewer.page_top = viewer.next_line;
  draw_page(viewer.next_line);
}

uint16_t one_page_back(uint16_t line) {
  const uint16_t back = static_cast<uint16_t>(line - PAGE_LINES);
  return static_cast<int16_t>(back) < 0 ? 0 : back;
}

uint16_t clamp_line(int16_t candidate) {
  // Both sides signed: a proposal that wrapped below 0 is negative, not huge.
  if (candidate >= static_cast<int16_t>(header().line_count)) return viewer.page_top;
  if (candidate < 0) return 0;
  return static_cast<uint16_t>(candidate);
}

bool paging_key_line(uint8_t code, uint16_t& line) {
  const uint16_t next = viewer.next_line;
  switch (code) {
    case SCAN_PGDN: line = clamp_line(static_cast<int16_t>(next)); return true;
    case SCAN_PGUP:
      // From a short last page next_line is line_count: back to line_count - 48, not a boundary.
      line = static_cast<int16_t>(next - PAGE_LINES) <= 0
                 ? 0
                 : clamp_line(static_cast<int16_t>(next - 2 * PAGE_LINES));
      return true;
    case SCAN_HOME: line = 0; return true;
    case SCAN_END:
      line = clamp_line(static_cast<int16_t>(header().line_count - PAGE_LINES));
      return true;
    default: return false;
  }
}
