// SPDX-License-Identifier: MIT
// A program's entry in its WebAssembly module. Compiled once per program, with
// LESOMATIK_PROGRAM_ENTRY (its main procedure) and LESOMATIK_PROGRAM_HEADER (the header that
// declares it).
#include LESOMATIK_PROGRAM_HEADER

// Runs the program on the machine that machine_reset made. Returns only to the page: when the
// program waits (Asyncify unwinds it here) or ends (the page's exit import throws past it).
extern "C" __attribute__((export_name("program_run"))) void program_run() {
  LESOMATIK_PROGRAM_ENTRY();
}
