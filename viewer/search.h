// SPDX-License-Identifier: MIT
// The text search and the hit highlight: a typed text looked for line by line with the case of
// its letters folded, continued after the last hit, wrapped once to the top, and its cells
// recoloured on the page; F2 and F3 look for the anchor bytes 00h and FFh.
#pragma once

#include <stdint.h>

#include "docimage/document_image.h"
#include "input/field_editor.h"
#include "viewer/case_fold.h"

struct SearchState {
  uint16_t search_last_line;  // the next pass begins after this line: last hit, or where begun
  uint16_t search_end_line;   // end of the current pass, exclusive
  uint16_t search_wrap_line;  // end of the wrap pass, exclusive: where the search was begun
  bool search_wrap_pending;   // the pass from the top of the document is still to come
  uint8_t hit_column;         // byte offset of the found text within its line
  uint8_t hit_row;            // row on the page of the line that holds it
  bool hit_shown;             // highlight the found text after the page is drawn
  bool anchor_active;         // the search was begun by F2 or F3
};

extern SearchState search;

// The search text: twelve characters from 20h to FEh, so that umlauts and the other letters of
// code page 437 can be typed (FFh is the F3 anchor); an anchor search makes it one byte.
extern InputField search_field;
constexpr InputField SEARCH_FIELD_START{12, 0, {}, 0x20, 0xFE};

constexpr uint8_t SEARCH_PROMPT_COLUMN = 34;
constexpr uint8_t SEARCH_TEXT_COLUMN = 40;  // right after "Such:"
constexpr uint8_t ANCHOR_F2 = 0x00;
constexpr uint8_t ANCHOR_F3 = 0xFF;
constexpr uint8_t BELL = 0x07;
constexpr uint8_t MONO_HIGHLIGHT = 0xF0;
constexpr uint8_t BRIGHT_BIT = 0x08;  // the foreground's intensity bit of a colour attribute

// Gives the search state and search_field their start values. pageview_main calls it once at
// start-up, so a program run in-process starts as DOS starts it.
void start_search();

// S, s and F7: the prompt and the entry; false when the user cancelled it. Otherwise the text is
// folded and both passes are prepared from page_top.
bool begin_search();

// F2 and F3: the search text becomes the one anchor byte. The passes begin after the line that
// follows the hit on screen (or page_top when there is none): page_top is moved there, so that
// the passes start from it and a search that fails returns to the line before it.
void begin_anchor_search(uint8_t anchor);

// Runs the passes from the current state. Returns the first line of the page to draw: the page of
// the hit, or on failure (after the bell) page_top, one line less after an anchor search.
uint16_t search_next();

// Recolours the cells of the found text while a hit is to be shown; otherwise changes nothing.
void show_hit();

// Clears the hit, after every key that does not ask for a search. It also clears
// search_wrap_line: a repeat after such a key goes only to the end of the current pass, and a
// wrap pass still pending examines nothing.
void reset_hit_state();

// Folds the first length bytes of text in place, as begin_search does with what was typed.
void fold_text(InputField& text);

// Looks for the first length bytes of text, which is folded, in record, wholly within the line:
// a byte of the line matches when it folds to the text's byte and is no markup character, so a
// hit is made of cells the page shows. On a match sets column to the leftmost offset and returns
// true. An empty text matches nothing.
bool find_in_line(LineRecord record, const InputField& text, uint8_t& column);

// The screen column of byte offset column of record: the cells draw_line gives the bytes before
// it (8 for a TAB, none for a markup character of pairs 1 to 3, one for any other byte).
uint8_t hit_screen_column(LineRecord record, uint8_t column);

// status_attr with the bright bit on a colour screen; black on white on a monochrome one.
uint8_t highlight_attr();
