// SPDX-License-Identifier: MIT
#include "devices/ending_signals.h"

#include <signal.h>

#include <array>

namespace devices {
namespace {

constexpr std::array<int, 4> ENDING_SIGNALS = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile sig_atomic_t g_group = 0;
std::array<struct sigaction, ENDING_SIGNALS.size()> g_previous{};
std::array<bool, ENDING_SIGNALS.size()> g_taken{};
int g_installed = 0;

// Only calls that are safe in a signal handler: kill, sigaction, raise.
void end_command_then_hand_on(int sig) {
  const pid_t group = g_group;
  if (group > 0) ::kill(-group, SIGTERM);
  for (size_t i = 0; i < ENDING_SIGNALS.size(); ++i) {
    if (ENDING_SIGNALS[i] == sig) ::sigaction(sig, &g_previous[i], nullptr);
  }
  ::raise(sig);  // delivered to the handler before, or by default, once this one returns
}

}  // namespace

void note_running_command(pid_t group) { g_group = group; }

void forget_running_command(pid_t group) {
  if (g_group == group) g_group = 0;
}

CommandsEndWithSignals::CommandsEndWithSignals() {
  if (g_installed++ > 0) return;
  struct sigaction ending {};
  ending.sa_handler = end_command_then_hand_on;
  sigemptyset(&ending.sa_mask);
  for (int sig : ENDING_SIGNALS) sigaddset(&ending.sa_mask, sig);
  for (size_t i = 0; i < ENDING_SIGNALS.size(); ++i) {
    ::sigaction(ENDING_SIGNALS[i], nullptr, &g_previous[i]);
    // A signal the program was started to ignore (a job in the background) ends nothing.
    g_taken[i] = g_previous[i].sa_handler != SIG_IGN;
    if (g_taken[i]) ::sigaction(ENDING_SIGNALS[i], &ending, nullptr);
  }
}

CommandsEndWithSignals::~CommandsEndWithSignals() {
  if (--g_installed > 0) return;
  for (size_t i = 0; i < ENDING_SIGNALS.size(); ++i) {
    struct sigaction now {};
    ::sigaction(ENDING_SIGNALS[i], nullptr, &now);
    if (g_taken[i] && now.sa_handler == end_command_then_hand_on)
      ::sigaction(ENDING_SIGNALS[i], &g_previous[i], nullptr);
  }
}

}  // namespace devices
