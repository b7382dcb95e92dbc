// SPDX-License-Identifier: MIT
// How a program meets its user: the terminal's full screen (frontends/terminal) or the console's
// lines (frontends/console). The shell (program_shell.h) calls prepare, then begin, runs the
// program on the machine, then end, each once; after a refusal it calls nothing more.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontends/runtime/runtime_config.h"
#include "platform/emu/machine.h"

namespace runtime {

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Whether the program can meet its user here, decided before anything is written to the
  // user's terminal or its settings are changed. A refusal says why; the program then ends with
  // EXIT_CANNOT_START.
  virtual std::optional<std::string> prepare(const RuntimeConfig& config) = 0;

  // Takes over the user's side (the terminal's modes and screen) and becomes the machine's
  // source of input (on_input_wanted). A refusal says why, with everything it changed put back;
  // the program then ends with EXIT_CANNOT_START.
  virtual std::optional<std::string> begin(emu::Machine& machine) = 0;

  // Once the program has stopped, however it stopped: the last output delivered, the user's side
  // back as begin found it, the machine's hooks to this front end removed. out_of_input: the run
  // stopped because the front end had no more input for the program (a terminal gone away, the
  // end of piped input). Returns the lines of the front end's own failures, for the exit report.
  virtual std::vector<std::string> end(emu::Machine& machine, bool out_of_input) = 0;
};

}  // namespace runtime
