// SPDX-License-Identifier: MIT
// The emulated PC: an observable machine behind the platform seam (platform/platform.h).
//
// It holds what the programs touch of a PC: 16 KB of text video memory at B800h and at B000h,
// the BIOS cursor, the equipment word and an EGA-class BIOS (or none), the colour adapter's
// ports, a keyboard buffer of DOS bytes, a mouse driver, DOS console output on handle 1 with the
// teletype rules, the printer on handle 4, created files, and the program segment prefix with
// the loaded image. Tests script it directly; the terminal front end mirrors its screen to a
// Unix terminal and feeds it keys. It is the one test double of the project.
//
// There is one machine per process (the seam is free functions); reset() makes it new.
//
// The machine's state and services are shared by every runner of it. How a run waits for input,
// ends and reports a fault of the program belongs to the runner: run_program.cc (the host, by
// exceptions) or platform/web (the page, by the browser). LESOMATIK_MACHINE_SOURCES lists the
// files that every runner compiles.
#pragma once

#include <stdint.h>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace emu {

// The four display configurations. EGA-class BIOSes answer 10h/12h/10h; the other two leave it
// unanswered and are told apart by equipment bits 4-5 (2: 80x25 colour, 3: 80x25 monochrome).
enum class Display { ega_colour, ega_mono, cga, mda };

// "ega-colour", "ega-mono", "cga", "mda" (the values of LESOMATIK_VIDEO).
std::optional<Display> parse_display(std::string_view name);

struct Cell {
  uint8_t ch;
  uint8_t attr;
  bool operator==(const Cell&) const = default;
};

// Where handle 4 and created files go. MemoryDevices (below) keeps everything in memory for
// tests; the terminal front end plugs in the real printer and files.
class Devices {
 public:
  virtual ~Devices() = default;
  virtual DosResult printer_write(const uint8_t* bytes, uint16_t count) = 0;
  // 3Ch: name as the program passed it (00h-ended). Success gives a handle of 5 or more.
  virtual DosResult file_create(const char* name, uint16_t attributes) = 0;
  virtual DosResult file_write(uint16_t handle, const uint8_t* bytes, uint16_t count) = 0;
  virtual DosResult file_close(uint16_t handle) = 0;
  // The program is about to read a key: a print job ends here.
  virtual void input_boundary() {}
  // The program ends: open jobs are finished. Returns failures that surfaced only now (a
  // spooler's exit status), one line each, for the front end to report; empty when all went well.
  virtual std::vector<std::string> finish() { return {}; }
  // Why the last failed operation failed (file name and system error), for the front end's
  // stderr line after "DOS Fehler !"; empty when nothing failed.
  virtual std::string last_failure() const { return {}; }
};

// DOS error codes the devices answer with.
constexpr uint16_t DOS_ERROR_ACCESS_DENIED = 5;
constexpr uint16_t DOS_ERROR_INVALID_HANDLE = 6;
constexpr uint16_t DOS_ERROR_WRITE_FAULT = 29;

class MemoryDevices : public Devices {
 public:
  std::vector<uint8_t> printer;                       // every byte handle 4 accepted
  std::map<std::string, std::vector<uint8_t>> files;  // closed or open files by name
  // Failure injection: the printer write with this 0-based number fails (and every later one
  // when printer_fail_sticky); a create fails; a file write with this number fails.
  std::optional<int> printer_fail_at;
  bool printer_fail_sticky = true;
  bool create_fails = false;
  std::optional<int> file_write_fail_at;
  std::optional<uint16_t> printer_short_by;  // accepted count = count - this (not below 0)
  int printer_writes = 0;
  int file_writes = 0;

  DosResult printer_write(const uint8_t* bytes, uint16_t count) override;
  DosResult file_create(const char* name, uint16_t attributes) override;
  DosResult file_write(uint16_t handle, const uint8_t* bytes, uint16_t count) override;
  DosResult file_close(uint16_t handle) override;

 private:
  std::map<uint16_t, std::string> open_;
  uint16_t next_handle_ = 5;
};

// Thrown out of the program when it terminates (DOS 4Ch, or DOS's break on Ctrl-C).
struct ProgramExit {
  int code;
  bool by_break;
};

// Thrown out of the program when it waits for input that the script does not hold.
struct InputExhausted {};

// Thrown when the program breaks a rule of the machine (a write outside video memory, a port the
// machine does not have, returning from its entry): a fault in the program, never in its input.
struct Fault : std::logic_error {
  using std::logic_error::logic_error;
};

class Machine {
 public:
  static constexpr uint16_t VIDEO_BYTES = 16384;

  // A new machine: blank screens (20h, 07h), cursor at (0,0) with shape 06h/07h, no keys, a mouse
  // driver when mouse_installed, memory devices, no hooks, the image emptied.
  void reset(Display display = Display::ega_colour, bool mouse_installed = true);

  // ---- the program image and its segment
  // The image from byte 0 (entry jump, header at 3..44, records from records_start to the end).
  void load_image(std::vector<uint8_t> image, uint16_t records_start = 45);
  std::vector<uint8_t> image;
  uint16_t records_start = 45;
  std::array<uint8_t, 256> psp{};  // expand_buffer is psp[0x80..0xFF]

  // ---- display
  Display display = Display::ega_colour;
  std::array<uint8_t, VIDEO_BYTES> colour_memory{};  // B800h
  std::array<uint8_t, VIDEO_BYTES> mono_memory{};    // B000h
  uint16_t active_segment() const;       // the memory the adapter shows: B000h on mono displays
  Cell cell(int row, int column) const;  // of the active segment
  Cell cell_at(uint16_t segment, int row, int column) const;
  std::string row_chars(int row) const;  // the 80 character bytes of a row (active segment)
  // Mirror of what the BIOS would know of the display and the adapter's registers.
  uint8_t cursor_row = 0, cursor_column = 0;
  uint8_t cursor_start = 6, cursor_end = 7;
  bool cursor_visible() const { return (cursor_start & 0x20) == 0; }
  uint8_t border_colour = 0;
  std::optional<uint8_t> mode_control;  // last value written to port 3D8h
  bool blink_disabled() const { return mode_control && (*mode_control & 0x20) == 0; }

  // ---- keyboard: DOS bytes, an extended key as 00h then its scan code
  std::deque<uint8_t> keyboard;
  void type(std::string_view chars);      // ordinary characters, one byte each
  void press(uint8_t scan_code);          // an extended key
  static constexpr uint8_t BREAK = 0x03;  // Ctrl-C: DOS 08h and 0Bh end the program with it

  // ---- mouse driver
  bool mouse_installed = true;
  struct Button {
    uint16_t presses = 0;  // since the last 05h call for this button
    bool down = false;
  };
  std::array<Button, 2> buttons{};                     // 0 left, 1 right
  int32_t motion_horizontal = 0, motion_vertical = 0;  // mickeys since the last 0Bh
  void mouse_press(int button);                        // counts a press; the button is down
  void mouse_release(int button);                      // the button is up
  void mouse_click(int button) {
    mouse_press(button);
    mouse_release(button);
  }
  void mouse_move(int horizontal, int vertical);
  bool mouse_pending() const;  // a press or motion the driver would report

  // ---- DOS output
  std::vector<uint8_t> console_output;  // every byte written by 02h and to handle 1, in order
  int bells = 0;                        // 07h written to the console
  Devices* devices = nullptr;           // handle 4 and files; &memory by default
  MemoryDevices memory;
  std::optional<ProgramExit> exit;  // set when the program terminated

  // ---- hooks for the front end and for tests
  // Called when the program waits for input that is not there (a blocking read with an empty
  // keyboard, or a run of polls that found no key and no mouse action). Return true once input
  // has been added, false to end the run: the machine then throws InputExhausted.
  std::function<bool()> on_input_wanted;
  // Called when the program terminates, before ProgramExit is thrown. A front end may end the
  // process here instead.
  std::function<void(const ProgramExit&)> on_exit;

  // ---- what the services were asked, for tests that check how something was done
  struct Counters {
    int bios_write_char_attr = 0;
    int bios_set_cursor = 0;
    int bios_scroll = 0;
    int retrace_polls = 0;  // reads of port 3DAh
    int video_writes = 0;   // bytes and words written to video memory (a fill counts its words)
    int input_polls = 0;    // DOS 0Bh calls
  } counters;

  // ---- used by the service implementations
  void console_put(uint8_t ch);  // the teletype rules at the BIOS cursor
  // The runner's: returns once input has been added (on the host: on_input_wanted, or
  // InputExhausted is thrown).
  void wait_for_input();
  // The runner's: records exit, then ends the run (on the host: on_exit, then ProgramExit).
  [[noreturn]] void terminate(int code, bool by_break);
  uint8_t* video_bytes(uint16_t segment);  // REQUIRES: VIDEO_COLOUR or VIDEO_MONO
  int empty_polls = 0;
  uint16_t equipment() const;
  bool ega_present() const;
  uint32_t retrace_phase = 0;
};

// The one machine, made on first use. Every service asks for it, the page's drawing once a
// cell: after the first call it is one load.
Machine& first_machine();
inline Machine* the_machine = nullptr;  // set by first_machine
inline Machine& machine() { return the_machine != nullptr ? *the_machine : first_machine(); }

// The program broke a rule of the machine. The runner's: the host throws Fault.
[[noreturn]] void raise_fault(const std::string& what);

// Runs entry on the machine until the program terminates (returns its exit) or waits for input
// the script lacks (returns nothing). The machine keeps its state for inspection either way.
std::optional<ProgramExit> run_program(void (*entry)());

}  // namespace emu
