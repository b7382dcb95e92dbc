// The program image seam and running a program entry on the machine.
#include "platform/emu/machine.h"

const uint8_t* program_image() { return emu::machine().image.data(); }

uint16_t program_records_start() { return emu::machine().records_start; }

uint8_t* program_expand_buffer() { return emu::machine().psp.data() + 0x80; }

namespace emu {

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
