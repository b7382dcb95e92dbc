// SPDX-License-Identifier: MIT
// The platform seam: every DOS, BIOS, video-memory, port and mouse-driver service that the
// programs' core calls, and nothing else. The core is written against these declarations only.
//
// Exactly one implementation is linked into each program:
//   platform/dos  real DOS in 16-bit real mode (inline assembly over the interrupts);
//   platform/emu  an emulated PC (the tests script it; the terminal front end mirrors it);
//   platform/web  no third one: the emulated PC's page runner, platform/emu's machine compiled
//                 to WebAssembly with a web page's waits, end of a run and devices in place of
//                 the host's (so its files include platform/emu's).
// There is no run-time dispatch and no #ifdef in the core.
//
// Every service acts as the PC service named beside it. Unless a contract says otherwise a
// service cannot fail, and its answer is returned as the PC gives it, unexamined. Display page 0
// is implied wherever the BIOS takes a page. Rows and columns count from 0.
//
// This header must stay compilable freestanding (no libc, no C++ library): <stdint.h> only.
#pragma once

#include <stdint.h>

// ---------------------------------------------------------------------------------------------
// DOS, interrupt 21h
// ---------------------------------------------------------------------------------------------

// 0Bh get input status. Returns true when a character waits on standard input (AL = FFh).
// DOS's break check runs here: Ctrl-C or Ctrl-Break typed ends the program (DOS's own handling).
bool dos_input_ready();

// 07h direct character input without echo. Waits for one byte; no break check. An extended key
// arrives as two bytes: 00h, then its scan code.
uint8_t dos_read_direct();

// 08h character input without echo. Like 07h, but DOS's break check applies.
uint8_t dos_read_char();

// 02h character output: one byte to standard output. On the console it appears at the BIOS
// cursor in the attribute the cell already has; 07h rings the bell; CR, LF and BS move the cursor.
void dos_write_char(uint8_t ch);

// The answer of a handle service: failed is the carry flag; value is AX (a count or a handle
// when the call succeeded, a DOS error code when it failed).
struct DosResult {
  bool failed;
  uint16_t value;
};

// Standard handles.
constexpr uint16_t DOS_STDOUT = 1;
constexpr uint16_t DOS_PRINTER = 4;

// 40h write to handle. REQUIRES: bytes points at count readable bytes (count may be 0).
// On success value is the number of bytes written, which may be fewer than count.
DosResult dos_write(uint16_t handle, const uint8_t* bytes, uint16_t count);

// 3Ch create file (or truncate an existing one). REQUIRES: name is a 00h-ended ASCII name.
// On success value is the new handle.
DosResult dos_create(const char* name, uint16_t attributes);

// 3Eh close file handle.
DosResult dos_close(uint16_t handle);

// 4Ch terminate with return code. Does not return.
[[noreturn]] void dos_exit(uint8_t code);

// ---------------------------------------------------------------------------------------------
// BIOS, interrupts 10h and 11h
// ---------------------------------------------------------------------------------------------

// 10h/01h set cursor shape. A start line with bit 5 set (20h) hides the cursor.
void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line);

// 10h/02h set cursor position. The next BIOS write and DOS console output start there.
void bios_set_cursor(uint8_t row, uint8_t column);

struct BiosCursor {
  uint8_t row;
  uint8_t column;
  uint8_t start_line;
  uint8_t end_line;
};

// 10h/03h read cursor position and shape.
BiosCursor bios_read_cursor();

// 10h/06h scroll window up. lines = 0 blanks the whole window: every cell becomes a space in
// attribute. REQUIRES: top <= bottom <= 24, left <= right <= 79.
void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right);

// 10h/09h write character and attribute at the cursor, count times. The cursor does not move;
// control bytes are shown as glyphs.
void bios_write_char_attr(uint8_t ch, uint8_t attribute, uint16_t count);

// 10h/0Ah write character only at the cursor, count times: the cells keep their attributes.
void bios_write_char(uint8_t ch, uint16_t count);

// 10h/0Bh set colour palette, palette id 0 (BH = 0): the border colour, 0 to 15.
void bios_set_border(uint8_t colour);

// The two answer bytes of 10h/12h sub-function 10h: BH the colour/monochrome flag (00h colour),
// BL the memory-size code.
struct EgaInfo {
  uint8_t mono_flag;
  uint8_t memory_size;
};

// 10h/12h sub-function 10h, return EGA information. BH and BL are loaded from preset before the
// call; a BIOS of the EGA class overwrites both, any other BIOS leaves them as they were.
EgaInfo bios_ega_info(EgaInfo preset);

// 11h equipment list. Bits 4-5 give the initial video mode; 3 is 80x25 monochrome.
uint16_t bios_equipment();

// ---------------------------------------------------------------------------------------------
// Text video memory and the colour adapter's ports
// ---------------------------------------------------------------------------------------------

constexpr uint16_t VIDEO_COLOUR = 0xB800;
constexpr uint16_t VIDEO_MONO = 0xB000;

// Writes to text video memory. offset is a byte offset from the start of segment; a cell is a
// word, character in the low byte, attribute in the high byte.
// REQUIRES: segment is VIDEO_COLOUR or VIDEO_MONO, and every byte written lies in its first 16 KB.
void video_write_byte(uint16_t segment, uint16_t offset, uint8_t value);
void video_write_word(uint16_t segment, uint16_t offset, uint16_t value);
// count words of value from offset on (a rep stosw).
void video_fill(uint16_t segment, uint16_t offset, uint16_t value, uint16_t count);

constexpr uint16_t PORT_CGA_STATUS = 0x3DA;        // bit 3: vertical retrace
constexpr uint16_t PORT_CGA_MODE_CONTROL = 0x3D8;  // 09h: 80x25 colour text, video on, no blink

uint8_t port_read(uint16_t port);
void port_write(uint16_t port, uint8_t value);

// ---------------------------------------------------------------------------------------------
// Mouse driver, interrupt 33h
// ---------------------------------------------------------------------------------------------

// 00h reset driver and read status: FFFFh when a driver is installed.
uint16_t mouse_reset();

struct MousePress {
  uint16_t buttons;  // current button state: bit 0 left, bit 1 right
  uint16_t count;    // presses of the asked button since the last call for it (then cleared)
  uint16_t column;   // position of the last such press, in the driver's units
  uint16_t row;
};

// 05h button press information for button 0 (left) or 1 (right).
MousePress mouse_press_info(uint16_t button);

struct MouseMotion {
  int16_t horizontal;  // mickeys since the last call, positive to the right
  int16_t vertical;    // mickeys since the last call, positive towards the user
};

// 0Bh read motion counters; the call sets both counters back to 0.
MouseMotion mouse_motion();

// ---------------------------------------------------------------------------------------------
// The program image and its segment
// ---------------------------------------------------------------------------------------------

// Image byte 0 of the running program (on DOS: offset 100h of the program's segment). The
// document header lies at image bytes 3 to 44 and the line records from program_records_start()
// to the end of the image.
const uint8_t* program_image();
uint16_t program_records_start();

// The 128 bytes that receive one expanded line: the command-line area of the program segment
// prefix (offsets 80h to FFh), which no program reads as a command line.
uint8_t* program_expand_buffer();
