// SPDX-License-Identifier: MIT
// The screen layer: where text video memory lies, the start-up and exit clears, the page and
// line renderer, the status row and the hardware cursor. The page body goes straight into video
// memory, the status row cell by cell through the video BIOS, prompts through DOS standard output
// at the cursor this layer sets.
#pragma once

#include <stdint.h>

#include "docimage/document_image.h"

constexpr uint8_t SCREEN_COLUMNS = 80;
constexpr uint8_t SCREEN_ROWS = 25;
// Document lines on one screen page: rows 0 to 23, the text area; the status row lies below.
constexpr uint16_t PAGE_LINES = 24;
constexpr uint8_t STATUS_ROW = PAGE_LINES;
constexpr uint16_t ROW_BYTES = SCREEN_COLUMNS * 2;  // a cell is a character and an attribute
constexpr uint16_t TEXT_AREA_CELLS = PAGE_LINES * SCREEN_COLUMNS;  // 1920
constexpr uint16_t CLEAR_SCREEN_CELLS = 8192;  // 16 KB: all four pages of a colour adapter
constexpr uint8_t STATUS_TEXT_LENGTH = 79;     // columns 0 to 78; column 79 is never written by it
constexpr uint8_t STATUS_PROMPT_COLUMN = 34;   // cursor after redraw_status_line
constexpr uint8_t HIDDEN_CURSOR_START = 0x20;
constexpr uint8_t HIDDEN_CURSOR_END = 0x00;
constexpr uint8_t MODE_CONTROL_TEXT_NO_BLINK = 0x09;
constexpr uint8_t PLAIN_ATTR = 0x07;

// The ways in which the programs' screens differ; each program's start-up picks its own.
struct ScreenProfile {
  const uint8_t* status_text;         // STATUS_TEXT_LENGTH bytes
  bool clear_text_area_in_base_attr;  // else in the header's text_attr
  bool wait_retrace_before_clear;     // clear_screen waits once for vertical retrace
  bool mono_setup_clears_text_area;   // setup_screen on B000h: clear_text_area, not erase_screen
};

struct ScreenState {
  uint16_t video_segment;      // VIDEO_COLOUR or VIDEO_MONO, set by detect_video_segment
  uint8_t base_attr;           // attribute at the start of every page; 07h until setup_screen
  uint8_t saved_cursor_start;  // cursor shape found at start-up
  uint8_t saved_cursor_end;
  const ScreenProfile* profile;
};

extern ScreenState screen;

// Makes profile the screen's and sets base_attr to 07h. Called once at start-up, first.
void open_screen(const ScreenProfile& profile);

inline bool colour_screen() { return screen.video_segment == VIDEO_COLOUR; }

// Reads the cursor shape into saved_cursor_start/end (BIOS 03h); the position is not kept.
void save_cursor_shape();
void detect_video_segment();
void setup_screen();
void clear_screen();
void erase_screen();
void wait_retrace();
void clear_text_area();

// Draws up to PAGE_LINES lines from next_line into rows 0 to 23 and advances next_line by the
// number drawn. With no line left it only clears the text area.
void draw_page(uint16_t& next_line);

// Draws record from column 0 of row in the attribute attr, which it updates with the markup
// toggles it meets. Returns the record that follows.
LineRecord draw_line(LineRecord record, uint8_t row, uint8_t& attr);

void draw_status_row();     // cursor ends at (24, 78)
void redraw_status_line();  // draw_status_row, then the cursor to (24, 34)
void set_cursor(uint8_t row, uint8_t column);
void hide_cursor();
void restore_cursor();

// Writes count bytes to standard output (DOS 40h, handle 1); the result is not examined.
void write_stdout(const uint8_t* bytes, uint16_t count);
