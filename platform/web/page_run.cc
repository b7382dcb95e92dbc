// SPDX-License-Identifier: MIT
// The page's runner of the machine: a run waits for input in the browser and ends, as a fault
// of the program does, by handing the end to the page, which abandons the run.
#include "platform/emu/machine.h"
#include "platform/web/page_imports.h"

namespace emu {

void Machine::wait_for_input() { page_wait_for_input(); }

void Machine::terminate(int code, bool by_break) {
  exit = ProgramExit{code, by_break};
  if (on_exit) on_exit(*exit);
  page_exit(code, by_break ? 1 : 0);
  __builtin_trap();
}

void raise_fault(const std::string& what) {
  page_fault(what.data(), what.size());
  __builtin_trap();
}

}  // namespace emu
