// SPDX-License-Identifier: MIT
// Scenarios that run the same way against a native program (the core linked with the emulated
// PC, run by emu::run_program) and against its .EXE on the Unicorn PC (dos_pc.h), so that the
// DOS build is held to what the native tests see: every screen the program leaves before it
// reads input, the console, the printer, the files and the exit code.
#pragma once

#include <stdint.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "tests/support/script.h"
#include "tools/docbuild/build_options.h"

namespace scenarios {

enum class Runner { native, dos };

// A program with its document, in both forms.
struct Subject {
  std::string name;  // "INFO.EXE", or a fixture's name
  docbuild::Program program;
  std::vector<uint8_t> host_image;  // header at 3 to 44, records from 45 on
  std::vector<uint8_t> exe;
};

// The delivered file name (build/dos/<name>) with the document the native tests load.
Subject delivered(const std::string& exe_name, docbuild::Program program,
                  const std::string& document);
// An .EXE made for a test document.
Subject made(const std::string& name, docbuild::Program program, std::vector<uint8_t> host_image);

// What the machine showed when the program waited for input, and at the end.
struct Snapshot {
  std::vector<uint8_t> screen;  // 4000 bytes of the displayed memory
  uint8_t cursor_row, cursor_column, cursor_start, cursor_end;
  bool operator==(const Snapshot&) const = default;
};

struct Outcome {
  std::vector<Snapshot> snapshots;  // before each input, then after the run
  int exit_code = -1;               // -1: the script ran out first
  std::vector<uint8_t> console;
  std::vector<uint8_t> printer;
  std::map<std::string, std::vector<uint8_t>> files;
  uint8_t border_colour = 0;
  std::optional<uint8_t> mode_control;
  bool operator==(const Outcome& o) const {
    return snapshots == o.snapshots && exit_code == o.exit_code && console == o.console &&
           printer == o.printer && files == o.files && border_colour == o.border_colour &&
           mode_control == o.mode_control;
  }
  // DOS runs only, not compared: the deepest the stack went, in bytes.
  int stack_used = 0;
};

// One input; it may depend on the document (a word to search for).
using Step = std::function<void(emu::Script&, const Subject&)>;
Step key(uint8_t scan_code);
Step type(std::string text);
Step click(int button);
Step move(int vertical);

struct Scenario {
  std::string name;
  std::vector<Step> steps;
  emu::Display display = emu::Display::ega_colour;
  bool mouse = true;
  std::function<void(emu::MemoryDevices&)> devices;  // failure injection; may be empty
  // Checks of the outcome on its own (the two runs are also compared with each other).
  std::function<void(const Outcome&, const Subject&)> check;
};

Outcome run(const Scenario& scenario, const Subject& subject, Runner runner);

// Two runs saw the same screens, console, printer, files and exit (a failure names what differs).
void expect_agree(const Outcome& expected, const Outcome& got);

// ---- reading a document and a screen, for the checks
uint16_t line_count(const Subject& subject);
// The bytes of line index as its record holds them.
std::vector<uint8_t> line_bytes(const Subject& subject, uint16_t index);
// The characters draw_line puts into a row for line index: each TAB as 8 blanks, markup out.
std::string line_glyphs(const Subject& subject, uint16_t index);
// The plain text of every line, each followed by CR LF: printing and export.
std::vector<uint8_t> plain_text(const Subject& subject);
std::string row_chars(const Snapshot& snapshot, int row);
uint8_t attr_at(const Snapshot& snapshot, int row, int column);
// Rows 0 to 23 show the page that starts at line top: its lines, then cleared rows.
bool shows_page(const Snapshot& snapshot, const Subject& subject, uint16_t top);

}  // namespace scenarios
