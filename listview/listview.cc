// SPDX-License-Identifier: MIT
// listview: start-up, main loop and the exit sequence of the compact viewer.
#include "listview/listview.h"

#include "docimage/document_image.h"
#include "input/key_event.h"
#include "listview/listview_keys.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "viewer/viewer_state.h"

namespace {

constexpr uint8_t STATUS_TEXT[] =
    " Aktive Tasten :      "
    "\x18\x19"
    "      Pos1      End      Bild"
    "\x18"
    "/Bild"
    "\x19"
    "      ESC= Abbruch ";
static_assert(sizeof(STATUS_TEXT) - 1 == STATUS_TEXT_LENGTH, "status row is 79 bytes");

// Its text area clears in base_attr, nothing waits for retrace, and a monochrome start-up
// clears only the text area.
constexpr ScreenProfile LISTVIEW_SCREEN{
    STATUS_TEXT,
    /*clear_text_area_in_base_attr=*/true,
    /*wait_retrace_before_clear=*/false,
    /*mono_setup_clears_text_area=*/true,
};

// The cursor stays where the last status-row drawing left it, at (24, 78).
[[noreturn]] void exit_listview() {
  clear_text_area();
  screen.base_attr = PLAIN_ATTR;
  clear_screen();
  restore_cursor();
  dos_exit(0);
}

}  // namespace

void listview_main() {
  start_viewer(LISTVIEW_SCREEN);
  for (;;) {
    draw_pending_page();
    viewer.redraw_pending = true;
    if (listview_key_step(read_key())) break;
  }
  exit_listview();
}
