// SPDX-License-Identifier: MIT
// One program's executable from start to exit status, the same for every program and front
// end: the document from the image slot and its check, the configuration, the machine and its
// devices, the run with the front end, the exit report.
#pragma once

#include <string>

#include "frontends/runtime/front_end.h"
#include "frontends/runtime/native_slot.h"

namespace runtime {

struct RuntimeProgram {
  SlotProgram kind;
  void (*entry)();  // the program's main procedure on the machine
};

// The process's exit status: the program's exit code (130 after a break), EXIT_FAILED when a
// device or the front end failed, EXIT_CANNOT_START when it cannot start (each refusal one line
// on stderr, before the front end has written anything), EXIT_INTERNAL_FAULT when the program
// broke a rule of the machine.
// slot is the program's image slot, or null with slot_refusal saying why it could not be had
// (its own file cut short).
int run_shell(const RuntimeProgram& program, int argc, char** argv, const volatile NativeSlot* slot,
              const std::string& slot_refusal, FrontEnd& front_end);

}  // namespace runtime
