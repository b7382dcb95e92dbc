// SPDX-License-Identifier: MIT
// One run of a program on the emulated PC with every rule checked that must hold whatever the
// user does: after each key the page starts inside the document and the status row is as drawn
// (while no field is being typed); the image and the PSP outside expand_buffer stay untouched;
// the program ends only as it may; what it prints or exports is the document's plain text.
// The emulated PC itself faults on a write outside video memory, and the image is allocated to
// its exact size, so that AddressSanitizer reports any read past its end.
#pragma once

#include <stdint.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "image_check/image_check.h"
#include "platform/emu/machine.h"
#include "tests/fuzz/byte_reader.h"

namespace fuzz {

using image_check::Program;
using image_check::program_name;

// Failures the memory devices are told to give; none by default.
struct DeviceFaults {
  std::optional<int> printer_fail_at;
  std::optional<uint16_t> printer_short_by;
  bool create_fails = false;
  std::optional<int> file_write_fail_at;
  bool any() const {
    return printer_fail_at || printer_short_by || create_fails || file_write_fail_at;
  }
};

struct RunSetup {
  Program program = Program::pageview;
  std::vector<uint8_t> image;  // host layout: records from byte 45
  emu::Display display = emu::Display::ega_colour;
  bool mouse = true;
  DeviceFaults faults;
};

// The display, the mouse and the device failures, from one byte and its operands.
void read_machine_setup(ByteReader& in, RunSetup& setup);

// A rule of the programs that a run broke.
struct Violation : std::logic_error {
  using std::logic_error::logic_error;
};

// Hands the machine the next input; false when there is none left.
using NextInput = std::function<bool(emu::Machine&)>;

struct RunOutcome {
  std::optional<emu::ProgramExit> exit;  // nothing: the input ran out first
  uint64_t inputs = 0;                   // inputs handed to the program
};

// Runs setup.program until it ends or next has no more input. Throws Violation when a rule is
// broken; emu::Fault passes through from the machine.
RunOutcome run_checked(const RunSetup& setup, const NextInput& next);

}  // namespace fuzz
