// SPDX-License-Identifier: MIT
#include "devices/ending_signals.h"

#include <signal.h>

#include <array>

#include "devices/fatal_signals.h"
#include "devices/replacing_file.h"

namespace devices {
namespace {

volatile sig_atomic_t g_group = 0;
std::array<struct sigaction, NSIG> g_previous{};
int g_installed = 0;

// Only calls that are safe in a signal handler: kill, unlinkat, sigaction, raise.
void end_command_then_hand_on(int sig) {
  const pid_t group = g_group;
  if (group > 0) ::kill(-group, SIGTERM);
  remove_hidden_files();  // an export being written under a hidden name
  if (sig > 0 && sig < NSIG) ::sigaction(sig, &g_previous[static_cast<size_t>(sig)], nullptr);
  ::raise(sig);  // delivered to the handler before, or by default, once this one returns
}

}  // namespace

void note_running_command(pid_t group) { g_group = group; }

void forget_running_command(pid_t group) {
  if (g_group == group) g_group = 0;
}

CommandsEndWithSignals::CommandsEndWithSignals() {
  if (g_installed++ > 0) return;
  // A signal the program was started to ignore (a job in the background) ends nothing.
  install_fatal_handler(end_command_then_hand_on, g_previous.data());
}

CommandsEndWithSignals::~CommandsEndWithSignals() {
  if (--g_installed > 0) return;
  for (int sig : fatal_signals()) {
    struct sigaction now {};
    ::sigaction(sig, nullptr, &now);
    if (now.sa_handler == end_command_then_hand_on)
      ::sigaction(sig, &g_previous[static_cast<size_t>(sig)], nullptr);
  }
}

}  // namespace devices
