// SPDX-License-Identifier: MIT
// The page jump: a digit key opens the page prompt on the status row and moves to the page
// typed; any other ordinary key without a command lets the page on screen stand.
#pragma once

#include <stdint.h>

#include "input/field_editor.h"

// The page number: three digits.
extern InputField page_field;
constexpr InputField PAGE_FIELD_START{3, 0, {}, '0', '9'};

// Gives page_field its start values. pageview_main calls it once at start-up, so a program run
// in-process starts as DOS starts it.
void start_page_jump();

// The handler of an ordinary character that no command took. Returns the new next_line; sets
// viewer.redraw_pending when the page is to be drawn from it.
uint16_t page_jump(uint8_t code);

constexpr uint8_t PAGE_PROMPT_LENGTH = 0x0B;
extern const uint8_t page_prompt_text[PAGE_PROMPT_LENGTH];  // " Seite:    "
constexpr uint8_t PAGE_PROMPT_COLUMN = 44;
constexpr uint8_t PAGE_DIGITS_COLUMN = 51;  // right after "Seite:"

// Writes the prompt over columns 44 to 54 of the status row and puts the cursor on column 51.
void show_page_prompt();

// The line to draw from for the digits in page_field; with no digit, one page back.
uint16_t parse_page_field();

// The first line of page number page (1-based; only the low 8 bits of page - 1 count, so page 0
// is page 256), bounded by clamp_line.
uint16_t page_start_line(uint16_t page);
