// The user's side of a run: one input (a key, a byte typed, a mouse action) coded as a selector
// byte and, for raw keys, one operand byte. The fuzzers read selectors from their input; the soak
// draws them at random.
#pragma once

#include <stdint.h>

#include "platform/emu/machine.h"

namespace fuzz {

// Selectors below RAW_EXTENDED pick a named input (selector % NAMED_INPUTS); the last
// ENDING_INPUTS of them end a viewer (ESC, a right click). RAW_EXTENDED to RAW_CHARACTER - 1
// press the extended key whose scan code is the operand; RAW_CHARACTER and up type the operand.
constexpr unsigned NAMED_INPUTS = 48;
constexpr unsigned ENDING_INPUTS = 3;
constexpr uint8_t RAW_EXTENDED = 0xE0;
constexpr uint8_t RAW_CHARACTER = 0xF0;

inline bool takes_operand(uint8_t selector) { return selector >= RAW_EXTENDED; }

void apply_input(uint8_t selector, uint8_t operand, emu::Machine& machine);

}  // namespace fuzz
