// SPDX-License-Identifier: MIT
// pageview: start-up, main loop and the end of the program.
#include "viewer/pageview.h"

#include "docimage/document_image.h"
#include "input/key_event.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "viewer/key_cycle.h"
#include "viewer/page_jump.h"
#include "viewer/search.h"
#include "viewer/viewer_state.h"

namespace {

constexpr uint8_t STATUS_TEXT[] =
    " ESC:Ende   F1:Hilfe  S:Suche  W:Wiederhole Suche  #:Seite  Pos1  End  Bild"
    "\x18\x19  ";
// The 1 taken off is the literal's closing NUL, which is no part of the row.
static_assert(sizeof(STATUS_TEXT) - 1 == STATUS_TEXT_LENGTH, "status row is 79 bytes");

constexpr ScreenProfile PAGEVIEW_SCREEN{
    STATUS_TEXT,
    /*clear_text_area_in_base_attr=*/false,
    /*wait_retrace_before_clear=*/true,
    /*mono_setup_clears_text_area=*/false,
};

[[noreturn]] void exit_viewer() {
  screen.base_attr = PLAIN_ATTR;
  clear_screen();
  // start_viewer saved the cursor shape and hid the cursor, so the shape goes back before DOS
  // takes over.
  restore_cursor();  // the cursor stays at (24, 34)
  dos_exit(0);
}

}  // namespace

void pageview_main() {
  start_page_jump();
  // Must come before the loop, as show_hit reads search.hit_shown before the first key.
  start_search();
  start_viewer(PAGEVIEW_SCREEN);
  for (;;) {
    draw_pending_page();
    // Recolours cells already on screen, so the page has to be drawn first.
    show_hit();
    if (key_cycle()) break;
  }

  erase_screen();
  redraw_status_line();
  exit_viewer();
}
