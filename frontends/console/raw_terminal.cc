// SPDX-License-Identifier: MIT
#include "frontends/console/raw_terminal.h"

#include <errno.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>

#include "devices/fatal_signals.h"

namespace console {

namespace {

// The settings to put back and the raw ones; the signal handlers read them, so they live
// outside the object.
termios saved_settings;
termios raw_settings;
int saved_fd = -1;
volatile sig_atomic_t continued = 0;

std::array<struct sigaction, NSIG> previous_actions{};
struct sigaction previous_continue {};

// The program's job is the terminal's foreground job (or the terminal is not the controlling
// one, where no job control applies).
bool in_foreground(int fd) {
  const pid_t group = tcgetpgrp(fd);
  if (group < 0) return errno == ENOTTY;
  return group == getpgrp();
}

// Puts the terminal back, then lets the signal do what it would have done. From the
// background the terminal is the shell's, in its own modes: touching them would stop the program.
void restore_and_reraise(int signal) {
  const int saved_errno = errno;
  if (saved_fd >= 0 && in_foreground(saved_fd)) tcsetattr(saved_fd, TCSANOW, &saved_settings);
  errno = saved_errno;
  // The handler before (a running print command is ended there) or the default, on return.
  if (signal > 0 && signal < NSIG)
    sigaction(signal, &previous_actions[static_cast<size_t>(signal)], nullptr);
  raise(signal);
}

// Continued (after Ctrl-Z, a SIGSTOP or kill -CONT): the shell has put its own modes in. Raw
// input again once the job is in the foreground; the question is to be shown again.
void raw_again(int) {
  const int saved_errno = errno;
  if (saved_fd >= 0 && in_foreground(saved_fd)) {
    tcsetattr(saved_fd, TCSANOW, &raw_settings);
    continued = 1;
  }
  errno = saved_errno;
}

}  // namespace

RawTerminal::RawTerminal(int fd) {
  termios settings;
  if (!isatty(fd) || tcgetattr(fd, &settings) != 0) return;
  saved_settings = settings;
  saved_fd = fd;

  settings.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
  settings.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  raw_settings = settings;

  devices::install_fatal_handler(restore_and_reraise, previous_actions.data());
  struct sigaction cont {};
  cont.sa_handler = raw_again;
  cont.sa_mask = devices::fatal_signal_set();
  sigaction(SIGCONT, &cont, &previous_continue);

  // TCSANOW: keys typed ahead stay to be read, as in the PC's keyboard buffer.
  active_ = tcsetattr(fd, TCSANOW, &settings) == 0;
  if (!active_) {
    devices::restore_fatal_handlers(previous_actions.data());
    sigaction(SIGCONT, &previous_continue, nullptr);
    saved_fd = -1;
  }
}

RawTerminal::~RawTerminal() {
  if (!active_) return;
  if (in_foreground(saved_fd)) tcsetattr(saved_fd, TCSANOW, &saved_settings);
  devices::restore_fatal_handlers(previous_actions.data());
  sigaction(SIGCONT, &previous_continue, nullptr);
  saved_fd = -1;
}

bool RawTerminal::take_continued() {
  const bool was = continued != 0;
  continued = 0;
  return was;
}

}  // namespace console
