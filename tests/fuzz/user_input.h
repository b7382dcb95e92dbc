// SPDX-License-Identifier: MIT
// The user's side of a run: one input (a key, a byte typed, a mouse action) coded as a selector
// byte and, for raw keys, one operand byte. The fuzzers read selectors from their input; the soak
// draws them at random.
#pragma once

#include <stdint.h>

#include "platform/emu/machine.h"
#include "tests/fuzz/byte_reader.h"

namespace fuzz {

// Selectors below TYPE_AHEAD pick a named input (selector % NAMED_INPUTS); the last three of
// them end a viewer (ESC, a right click, a right press). TYPE_AHEAD to RAW_EXTENDED - 1 give
// the next 2 to 9 inputs at once, before the program looks again, as a fast typist or a pasting
// terminal does. RAW_EXTENDED to RAW_CHARACTER - 1 press the extended key whose scan code is the
// operand; RAW_CHARACTER and up type the operand.
constexpr unsigned NAMED_INPUTS = 48;
constexpr uint8_t TYPE_AHEAD = 0xD0;
constexpr uint8_t RAW_EXTENDED = 0xE0;
constexpr uint8_t RAW_CHARACTER = 0xF0;

inline bool takes_operand(uint8_t selector) { return selector >= RAW_EXTENDED; }

// One input; a TYPE_AHEAD selector counts as a named one here.
void apply_input(uint8_t selector, uint8_t operand, emu::Machine& machine);

// Reads the next input (or run of type-ahead) from in and gives it to the machine; false when in
// is used up.
bool give_next_input(ByteReader& in, emu::Machine& machine);

}  // namespace fuzz
