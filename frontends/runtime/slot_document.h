// SPDX-License-Identifier: MIT
// The document in a runtime's image slot (native_slot.h), read and checked before the machine
// gets it: the core trusts its image, so a damaged program file must stop here.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "frontends/runtime/native_slot.h"

namespace runtime {

struct SlotDocument {
  std::vector<uint8_t> image;
  uint16_t records_start = 0;
};

// The document that docbuild wrote into the slot of program, or nothing with refusal set to
// the message the program refuses to start with (it carries no document, or a damaged one).
// The slot is read through volatile access: in the runtime as built it holds no document, and
// the compiler must not take that for given.
std::optional<SlotDocument> read_slot(const volatile NativeSlot& slot, SlotProgram program,
                                      std::string& refusal);

}  // namespace runtime
