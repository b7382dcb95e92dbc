// The commands pageview's key cycle calls: page jump, search, help, printing and export.
#pragma once

#include <stdint.h>

#include "input/key_event.h"

// Page jump: the handler of an ordinary character that no command took. Returns the new
// next_line; sets viewer.redraw_pending when the page is to be drawn from it.
uint16_t page_jump(uint8_t code);

// Gives the search state and both input fields (page_field, search_field) their start values.
// pageview_main calls it once at start-up, so a program run in-process starts as DOS starts it.
void start_search();

// Search. begin_search returns false when the user cancelled the entry.
bool begin_search();
void begin_anchor_search(uint8_t anchor);
uint16_t search_next();
void show_hit();
void reset_hit_state();

// Help, printing and export: each runs to its end, sets viewer.restore_pending and hands back
// EMPTY_KEY_EVENT.
KeyEvent show_help();
KeyEvent print_document();
KeyEvent export_document();
