// SPDX-License-Identifier: MIT
// A print command ends with the program, also when a signal ends it: were the command left
// running, the end of its input would look like the end of the job, and a spooler would print
// the half it got.
#pragma once

#include <sys/types.h>

namespace devices {

// The process group of the running print command (one at a time), for the handlers below.
void note_running_command(pid_t group);
void forget_running_command(pid_t group);

// While it lives, every signal that ends the process (fatal_signals) first ends the running
// command's process group and removes the hidden file of an export being written, then does what
// the handler installed before did (the terminal's restoring one, or the signal's default). Install
// it after the handlers it should hand on to.
class CommandsEndWithSignals {
 public:
  CommandsEndWithSignals();
  ~CommandsEndWithSignals();  // puts back the handlers before, unless they were replaced since
  CommandsEndWithSignals(const CommandsEndWithSignals&) = delete;
  CommandsEndWithSignals& operator=(const CommandsEndWithSignals&) = delete;
};

}  // namespace devices
