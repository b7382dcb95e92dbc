// SPDX-License-Identifier: MIT
// DOS interrupt 21h on the machine: keyboard input with DOS's break check, console output, the
// handle services and terminate.
#include "platform/emu/machine.h"

using emu::machine;
using emu::Machine;

namespace {

// DOS's break check: a waiting Ctrl-C is taken from the keyboard and ends the program.
void check_break(Machine& m) {
  if (!m.keyboard.empty() && m.keyboard.front() == Machine::BREAK) {
    m.keyboard.pop_front();
    m.terminate(130, true);
  }
}

uint8_t read_byte(Machine& m, bool break_check) {
  m.devices->input_boundary();
  while (m.keyboard.empty()) m.wait_for_input();
  m.empty_polls = 0;
  if (break_check) check_break(m);
  const uint8_t byte = m.keyboard.front();
  m.keyboard.pop_front();
  return byte;
}

void console_write(Machine& m, uint8_t ch) {
  m.console_output.push_back(ch);
  m.console_put(ch);
}

}  // namespace

bool dos_input_ready() {
  Machine& m = machine();
  ++m.counters.input_polls;
  m.devices->input_boundary();
  check_break(m);
  if (!m.keyboard.empty()) {
    m.empty_polls = 0;
    return true;
  }
  if (m.mouse_pending()) {
    m.empty_polls = 0;
    return false;
  }
  // A program that polls twice and finds nothing anywhere is idle: it waits for the user.
  if (++m.empty_polls >= 2) {
    m.empty_polls = 0;
    m.wait_for_input();
    // What the user typed meanwhile is waiting now: DOS's break check sees it first, and the
    // keyboard still comes before the mouse.
    check_break(m);
    return !m.keyboard.empty();
  }
  return false;
}

uint8_t dos_read_direct() { return read_byte(machine(), false); }

uint8_t dos_read_char() { return read_byte(machine(), true); }

void dos_write_char(uint8_t ch) { console_write(machine(), ch); }

DosResult dos_write(uint16_t handle, const uint8_t* bytes, uint16_t count) {
  Machine& m = machine();
  if (handle == DOS_STDOUT) {
    for (uint16_t i = 0; i < count; ++i) console_write(m, bytes[i]);
    return {false, count};
  }
  if (handle == DOS_PRINTER) return m.devices->printer_write(bytes, count);
  if (handle >= 5) return m.devices->file_write(handle, bytes, count);
  return {true, emu::DOS_ERROR_INVALID_HANDLE};
}

DosResult dos_create(const char* name, uint16_t attributes) {
  return machine().devices->file_create(name, attributes);
}

DosResult dos_close(uint16_t handle) {
  if (handle >= 5) return machine().devices->file_close(handle);
  return {true, emu::DOS_ERROR_INVALID_HANDLE};
}

void dos_exit(uint8_t code) { machine().terminate(code, false); }
