// SPDX-License-Identifier: MIT
// The host's runner of the machine: a run waits for input through on_input_wanted and ends, as
// a fault of the program does, by an exception that run_program catches.
#include "platform/emu/machine.h"

namespace emu {

void Machine::wait_for_input() {
  if (on_input_wanted && on_input_wanted()) return;
  throw InputExhausted{};
}

void Machine::terminate(int code, bool by_break) {
  exit = ProgramExit{code, by_break};
  if (on_exit) on_exit(*exit);
  throw *exit;
}

void raise_fault(const std::string& what) { throw Fault(what); }

std::optional<ProgramExit> run_program(void (*entry)()) {
  try {
    entry();
  } catch (const ProgramExit& exit) {
    return exit;
  } catch (const InputExhausted&) {
    return std::nullopt;
  }
  // A DOS program ends only through DOS; falling off the end would run into its data.
  throw Fault("the program returned without terminating");
}

}  // namespace emu
