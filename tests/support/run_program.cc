// SPDX-License-Identifier: MIT
#include "tests/support/run_program.h"

namespace emu {

// Sets up the machine and then starts the one-argument run_program; the reset comes first, and
// prepare runs with the image and the chosen devices already in place.
std::optional<ProgramExit> run_program(void (*entry)(), const std::vector<uint8_t>& image,
                                       Script& script, const RunOptions& options) {
  Machine& m = machine();
  m.reset(options.display, options.mouse);
  m.load_image(image);
  if (options.devices) m.devices = options.devices;
  if (options.prepare) options.prepare(m);
  script.attach(m);
  return run_program(entry);
}

}  // namespace emu
