// SPDX-License-Identifier: MIT
// The one table of the signals that end a process by default, for every part that must put
// something right before the process goes (the user's terminal, a print command, a hidden
// file): each installs its handler for all of them, then lets the signal do what it would have.
#pragma once

#include <signal.h>

#include <span>

namespace devices {

// Every signal whose default action ends the process, SIGKILL aside (it cannot be caught):
// SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2,
// SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR,
// SIGSYS and the real-time signals.
std::span<const int> fatal_signals();
sigset_t fatal_signal_set();
bool is_fatal_signal(int sig);

// A program ignores SIGPIPE and SIGXFSZ: a reader that is gone and a file-size limit are then
// failed writes (EPIPE, EFBIG) that it reports, not a silent death. A handler for the table is
// installed only for signals not ignored, so these two get none.
void ignore_write_signals();

// Installs handler for every signal of the table that the process does not ignore (a job
// started with SIGINT ignored keeps it so), with all of the table blocked while it runs; the
// actions before go into previous, indexed by signal number (NSIG entries).
void install_fatal_handler(void (*handler)(int), struct sigaction* previous, int flags = 0);
// Puts back what install_fatal_handler replaced.
void restore_fatal_handlers(const struct sigaction* previous);

// Holds the signals of the table for its lifetime: one sent meanwhile is delivered when it ends,
// so that a step such as giving a finished file its name is never cut in two.
class FatalSignalsHeld {
 public:
  FatalSignalsHeld();
  ~FatalSignalsHeld();
  FatalSignalsHeld(const FatalSignalsHeld&) = delete;
  FatalSignalsHeld& operator=(const FatalSignalsHeld&) = delete;

  // A signal of the table came that was not held before and ends the process when delivered
  // (no handler, or one of the handlers that end it).
  bool ending_signal_waits() const;

 private:
  sigset_t old_;
};

}  // namespace devices
