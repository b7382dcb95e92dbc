// SPDX-License-Identifier: MIT
#include "frontends/console/raw_terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace console {

namespace {

// The settings to put back; a signal handler reads them, so they live outside the object.
termios saved_settings;
int saved_fd = -1;

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previous_actions[sizeof ENDING_SIGNALS / sizeof ENDING_SIGNALS[0]];

// Puts the terminal back, then lets the signal do what it would have done.
void restore_and_reraise(int signal) {
  if (saved_fd >= 0) tcsetattr(saved_fd, TCSANOW, &saved_settings);
  // SA_RESETHAND gave the signal its default action again; it is delivered on return.
  raise(signal);
}

}  // namespace

RawTerminal::RawTerminal(int fd) {
  termios settings;
  if (!isatty(fd) || tcgetattr(fd, &settings) != 0) return;
  saved_settings = settings;
  saved_fd = fd;

  struct sigaction action {};
  action.sa_handler = restore_and_reraise;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (size_t i = 0; i < sizeof ENDING_SIGNALS / sizeof ENDING_SIGNALS[0]; ++i)
    sigaction(ENDING_SIGNALS[i], &action, &previous_actions[i]);

  settings.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
  settings.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  // TCSANOW: keys typed ahead stay to be read, as in the PC's keyboard buffer.
  active_ = tcsetattr(fd, TCSANOW, &settings) == 0;
  if (!active_) {
    for (size_t i = 0; i < sizeof ENDING_SIGNALS / sizeof ENDING_SIGNALS[0]; ++i)
      sigaction(ENDING_SIGNALS[i], &previous_actions[i], nullptr);
    saved_fd = -1;
  }
}

RawTerminal::~RawTerminal() {
  if (!active_) return;
  tcsetattr(saved_fd, TCSANOW, &saved_settings);
  for (size_t i = 0; i < sizeof ENDING_SIGNALS / sizeof ENDING_SIGNALS[0]; ++i)
    sigaction(ENDING_SIGNALS[i], &previous_actions[i], nullptr);
  saved_fd = -1;
}

}  // namespace console
