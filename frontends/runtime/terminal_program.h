// A terminal program from start to end: its document from the image slot, the machine, the
// terminal, the run, and what is told and returned when the program has ended.
#pragma once

#include "frontends/runtime/native_slot.h"

namespace terminal {

// The process's exit status: the program's exit code (130 after a break), 1 when a device
// reported a failure at the end, 2 when the program cannot start.
int run_terminal_program(int argc, char** argv, const volatile NativeSlot& slot, void (*entry)());

}  // namespace terminal
