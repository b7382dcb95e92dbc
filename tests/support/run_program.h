// SPDX-License-Identifier: MIT
// One run of a program of the core on the emulated PC, as the scenario tests start it.
//
//   emu::Script script;
//   script.expect([] { EXPECT_EQ(emu::line_in_row(0), 0); }).key(SCAN_PGDN).type("\x1b");
//   const auto exit = emu::run_program(pageview_main, fixture::numbered_image(100), script,
//                                      {.display = emu::Display::mda, .mouse = false});
//
// Every choice that differs from a freshly reset machine is an option named at the call, so a
// test that runs without a mouse driver or with other devices says so where it runs.
#pragma once

#include <stdint.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/emu/machine.h"
#include "tests/support/script.h"

namespace emu {

struct RunOptions {
  Display display = Display::ega_colour;
  bool mouse = true;           // a mouse driver is installed
  Devices* devices = nullptr;  // handle 4 and the files, in place of the machine's memory devices
  // Runs after the image is loaded, just before the program starts: what the screen held
  // before, a cursor shape, a printer that fails.
  std::function<void(Machine&)> prepare = {};
};

// Resets the machine as options say, loads image, attaches script and runs entry until the
// program ends (its exit) or the script runs out (nothing). The machine keeps its state for the
// test to inspect.
std::optional<ProgramExit> run_program(void (*entry)(), const std::vector<uint8_t>& image,
                                       Script& script, const RunOptions& options = {});

}  // namespace emu
