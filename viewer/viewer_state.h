// SPDX-License-Identifier: MIT
// The paging state of a viewer, alive for the whole run, and the line clamp. Shared by pageview
// and listview (which never uses restore_pending).
#pragma once

#include <stdint.h>

#include "screen/screen.h"  // PAGE_LINES, ScreenProfile

struct ViewerState {
  uint16_t next_line;    // after a drawing: the line after the last drawn; before: the page top
  uint16_t page_top;     // first line of the page on the screen
  bool redraw_pending;   // draw the page from next_line at the top of the next loop pass
  bool restore_pending;  // a command covered the page; draw it again from page_top
};

constexpr ViewerState VIEWER_START{0, 0, true, false};

extern ViewerState viewer;

// The start-up both viewers share, in this order: the program's screen profile and the paging
// state's start values, the mouse, the cursor shape found, the cursor hidden, the video segment,
// and the screen prepared with its status row.
void start_viewer(const ScreenProfile& profile);

// The top of a main-loop pass: when a page is pending, page_top takes next_line and the page is
// drawn from it.
void draw_pending_page();

// The four paging keys, alike in both viewers. Returns true and sets line to the new first line
// of the page for PgDn, PgUp, Home and End; false for any other code.
bool paging_key_line(uint8_t code, uint16_t& line);

// line - 24, or 0 when that would be below 0: after a full page, the top of the page on screen.
uint16_t one_page_back(uint16_t line);

// Bounds a proposed first line of a page, taken as a signed 16-bit number: line_count or more
// gives page_top (the page on screen is drawn again), a negative value 0, anything else itself.
uint16_t clamp_line(int16_t candidate);
