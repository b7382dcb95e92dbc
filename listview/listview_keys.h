// SPDX-License-Identifier: MIT
// listview's key table: what one key event does to the paging state.
#pragma once

#include <stdint.h>

#include "input/key_event.h"

// One line higher: clamp_line(page_top - 1).
uint16_t line_up();
// One line lower: clamp_line(next_line - 23); right after a full page that is page_top + 1.
uint16_t line_down();

// Applies event to viewer.next_line and viewer.redraw_pending. Returns true when the event asks
// for the end (code 1Bh, extended or not).
bool listview_key_step(KeyEvent event);
