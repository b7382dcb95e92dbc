// SPDX-License-Identifier: MIT
// The program image seam: the loaded image and the program segment prefix of the machine.
#include "platform/emu/machine.h"

const uint8_t* program_image() { return emu::machine().image.data(); }

uint16_t program_records_start() { return emu::machine().records_start; }

uint8_t* program_expand_buffer() { return emu::machine().psp.data() + 0x80; }
