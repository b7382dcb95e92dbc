// SPDX-License-Identifier: MIT
#include "devices/fatal_signals.h"

#include <pthread.h>

#include <vector>

namespace devices {
namespace {

// Builds one list of signals from which the blocking mask, the membership test, the installing and
// restoring of handlers and the scoped hold all work. install_fatal_handler must run before
// restore_fatal_handlers, which reads the array it filled.
constexpr int FIXED[] = {SIGHUP,    SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                         SIGFPE,    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
#ifdef SIGSTKFLT
                         SIGSTKFLT,
#endif
                         SIGXCPU,   SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

const std::vector<int>& table() {
  // Built once, on the first call, and constant from then on, so the span fatal_signals returns
  // does not dangle when the call ends.
  static const std::vector<int> signals = [] {
    std::vector<int> all(std::begin(FIXED), std::end(FIXED));
    // The real-time signals are numbered at run time (the C library keeps the first few).
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) all.push_back(sig);
    return all;
  }();
  return signals;
}

}  // namespace

std::span<const int> fatal_signals() { return table(); }

sigset_t fatal_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : table()) sigaddset(&set, sig);
  return set;
}

bool is_fatal_signal(int sig) {
  for (int s : table())
    if (s == sig) return true;
  return false;
}

void ignore_write_signals() {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

void install_fatal_handler(void (*handler)(int), struct sigaction* previous, int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = fatal_signal_set();
  action.sa_flags = flags;
  for (int sig : table()) {
    ::sigaction(sig, nullptr, &previous[sig]);
    // The old action is saved above even for an ignored signal, so restore_fatal_handlers can go
    // through the whole table without checking which were replaced.
    if (previous[sig].sa_handler != SIG_IGN) ::sigaction(sig, &action, nullptr);
  }
}

void restore_fatal_handlers(const struct sigaction* previous) {
  for (int sig : table()) ::sigaction(sig, &previous[sig], nullptr);
}

FatalSignalsHeld::FatalSignalsHeld() {
  const sigset_t set = fatal_signal_set();
  pthread_sigmask(SIG_BLOCK, &set, &old_);
}

// Puts back the thread's earlier mask instead of unblocking the table: when holds nest, the inner
// one leaves the signals blocked for the outer.
FatalSignalsHeld::~FatalSignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

bool FatalSignalsHeld::ending_signal_waits() const {
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  for (int sig : table()) {
    // A signal already blocked in old_ stays blocked after the destructor, so it is passed over.
    if (sigismember(&pending, sig) != 1 || sigismember(&old_, sig) == 1) continue;
    struct sigaction action {};
    if (sigaction(sig, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) return true;
  }
  return false;
}

}  // namespace devices
