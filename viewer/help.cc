// SPDX-License-Identifier: MIT
// F1: the help window over the upper left of the page, until ESC or a right click.
#include "viewer/help.h"

#include "docimage/document_image.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "viewer/help_text.h"
#include "viewer/viewer_state.h"

namespace {

constexpr uint8_t WINDOW_BOTTOM = 15;
constexpr uint8_t WINDOW_RIGHT = 39;
constexpr uint8_t MONO_WINDOW_ATTR = 0x0F;
constexpr uint8_t HELP_PAIR = 2;  // markup pair 3 lends the window its colour

uint8_t window_attr() {
  return colour_screen() ? header().markup_pairs[HELP_PAIR].attribute : MONO_WINDOW_ATTR;
}

}  // namespace

KeyEvent show_help() {
  bios_scroll_up(0, window_attr(), 0, 0, WINDOW_BOTTOM, WINDOW_RIGHT);
  set_cursor(0, 0);
  write_stdout(help_box, HELP_BOX_SIZE);
  // Every other key and mouse action is read and dropped; a right click reads as 1Bh too.
  while (read_key().code != KEY_ESC) {
  }
  viewer.restore_pending = true;
  return EMPTY_KEY_EVENT;
}
