// The page jump: a digit key opens the page prompt on the status row and moves to the page
// typed; any other ordinary key without a command lets the page on screen stand. page_jump
// itself is declared with the other commands in viewer/commands.h.
#pragma once

#include <stdint.h>

#include "input/field_editor.h"

// The page number: three digits.
extern InputField page_field;
constexpr InputField PAGE_FIELD_START{3, 0, {}, '0', '9'};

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

// line - 24, or 0 when that would be below 0: after a full page, the top of the page on screen.
uint16_t one_page_back(uint16_t line);
