// SPDX-License-Identifier: MIT
#include "frontends/terminal/terminal_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <system_error>

#include "devices/fatal_signals.h"
#include "frontends/terminal/terminal_modes.h"

namespace terminal {
namespace {

// What the signal handlers need, set while a session is active. A handler may only use
// async-signal-safe calls: write, tcsetattr, tcgetpgrp, getpgrp, sigaction, sigprocmask, raise.
int g_in_fd = -1;
int g_out_fd = -1;
termios g_saved{};
termios g_raw{};
const char* g_enter = nullptr;
size_t g_enter_size = 0;
const char* g_leave = nullptr;
size_t g_leave_size = 0;
// The same with the cursor's style reset, taken once the program has changed the style.
const char* g_leave_styled = nullptr;
size_t g_leave_styled_size = 0;
volatile sig_atomic_t g_cursor_styled = 0;
volatile sig_atomic_t g_active = 0;
int g_resize_write_fd = -1;
// Set with each byte into the pipe: a wait that finds it clear has no pipe to read.
volatile sig_atomic_t g_redraw_noted = 0;

// The actions before, for every signal that ends the process (devices::fatal_signals).
std::array<struct sigaction, NSIG> g_previous{};
struct sigaction g_previous_winch {};
struct sigaction g_previous_tstp {};
struct sigaction g_previous_cont {};
struct sigaction g_stop_action {};

void write_all(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      return;  // the terminal is gone: nothing more to show
    }
    bytes += n;
    count -= static_cast<size_t>(n);
  }
}

// The program's job is the terminal's foreground job; so it is on a terminal that is not the
// controlling one, where no job control applies.
bool in_foreground() {
  const pid_t group = ::tcgetpgrp(g_in_fd);
  if (group < 0) return errno == ENOTTY;
  return group == ::getpgrp();
}

// The user's terminal as it was; TCSANOW, so that what was typed meanwhile stays for the shell.
// Only from the foreground: in the background the terminal is the shell's, in the shell's modes,
// and changing them would stop the program (SIGTTOU) instead of ending it.
void leave_terminal() {
  g_active = 0;
  if (!in_foreground()) return;
  if (g_cursor_styled) {
    write_all(g_out_fd, g_leave_styled, g_leave_styled_size);
  } else {
    write_all(g_out_fd, g_leave, g_leave_size);
  }
  ::tcsetattr(g_in_fd, TCSANOW, &g_saved);
}

// The program's modes again, once its job has the terminal.
void enter_terminal() {
  ::tcsetattr(g_in_fd, TCSANOW, &g_raw);
  write_all(g_out_fd, g_enter, g_enter_size);
  g_active = 1;
}

void restore_from_signal(int sig) {
  const int saved_errno = errno;
  if (g_active) leave_terminal();
  errno = saved_errno;
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered when the handler returns
}

void note_redraw() {
  const int saved_errno = errno;
  g_redraw_noted = 1;
  if (g_resize_write_fd >= 0) {
    const char byte = 'w';
    [[maybe_unused]] const ssize_t n = ::write(g_resize_write_fd, &byte, 1);
  }
  errno = saved_errno;
}

void note_resize(int) { note_redraw(); }

// SIGTSTP, from Ctrl-Z or from outside: the user's terminal back, stop; once continued, the
// program's modes again (the screen is redrawn from the main loop, told by SIGCONT).
void stop_from_signal(int) {
  const int saved_errno = errno;
  const bool was_active = g_active;
  if (was_active) leave_terminal();
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);  // stops here until SIGCONT, whose handler takes the terminal again
  ::sigaction(SIGTSTP, &g_stop_action, nullptr);
  // Not stopped after all (an orphaned job ignores SIGTSTP): the program goes on as it was.
  if (was_active && !g_active && in_foreground()) {
    enter_terminal();
    note_redraw();
  }
  errno = saved_errno;
}

// SIGCONT, from fg, bg or kill: whoever had the terminal meanwhile (the shell, after a SIGSTOP
// the program never saw) has put its own modes in. In the foreground the program's modes come
// back and the screen is drawn anew; in the background nothing is written, and the terminal is
// left to its owner until the job is continued in the foreground.
void note_continue(int) {
  const int saved_errno = errno;
  if (g_in_fd >= 0) {
    if (in_foreground()) {
      enter_terminal();
      note_redraw();
    } else {
      g_active = 0;
    }
  }
  errno = saved_errno;
}

}  // namespace

TerminalSession::TerminalSession(int in_fd, int out_fd, const TerminalCapabilities& caps,
                                 bool mouse)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      enter_(enter_sequence(caps, mouse)),
      leave_(leave_sequence(caps)),
      leave_styled_(leave_sequence(caps, /*cursor_styled=*/true)) {
  if (::tcgetattr(in_fd_, &saved_) != 0)
    throw std::system_error(errno, std::generic_category(), "tcgetattr");
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe");
  resize_read_fd_ = pipe_fds[0];
  g_resize_write_fd = pipe_fds[1];

  g_in_fd = in_fd_;
  g_out_fd = out_fd_;
  g_saved = saved_;
  g_raw = raw_mode(saved_);
  g_enter = enter_.data();
  g_enter_size = enter_.size();
  g_leave = leave_.data();
  g_leave_size = leave_.size();
  g_leave_styled = leave_styled_.data();
  g_leave_styled_size = leave_styled_.size();
  g_cursor_styled = 0;
  devices::install_fatal_handler(restore_from_signal, g_previous.data());
  struct sigaction winch {};
  winch.sa_handler = note_resize;
  winch.sa_flags = SA_RESTART;
  sigemptyset(&winch.sa_mask);
  ::sigaction(SIGWINCH, &winch, &g_previous_winch);
  g_stop_action = {};
  g_stop_action.sa_handler = stop_from_signal;
  g_stop_action.sa_flags = SA_RESTART;
  g_stop_action.sa_mask = devices::fatal_signal_set();
  ::sigaction(SIGTSTP, &g_stop_action, &g_previous_tstp);
  // Not restarted: a read that stopped the program in the background (SIGTTIN) would wait on
  // once it is continued, while the shell has taken what was typed and the screen is to be drawn.
  struct sigaction cont {};
  cont.sa_handler = note_continue;
  cont.sa_flags = 0;
  cont.sa_mask = devices::fatal_signal_set();
  ::sigaction(SIGCONT, &cont, &g_previous_cont);

  if (::tcsetattr(in_fd_, TCSAFLUSH, &g_raw) != 0) {
    const int error = errno;
    restore();
    throw std::system_error(error, std::generic_category(), "tcsetattr");
  }
  active_ = true;
  g_active = 1;
  write(enter_);
}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::write(std::string_view bytes) {
  write_all(out_fd_, bytes.data(), bytes.size());
}

ssize_t TerminalSession::read(char* buffer, size_t size) {
  for (;;) {
    const ssize_t n = ::read(in_fd_, buffer, size);
    if (n > 0) return n;
    if (n < 0 && errno == EINTR) return 0;  // the caller looks again (at a redraw too)
    if (n < 0 && errno == EAGAIN) return 0;
    return -1;  // end of file or an error: the terminal hung up
  }
}

TerminalSize TerminalSession::size() const {
  winsize w{};
  if (::ioctl(out_fd_, TIOCGWINSZ, &w) != 0 || w.ws_col == 0 || w.ws_row == 0) return {80, 25};
  return {w.ws_col, w.ws_row};
}

bool TerminalSession::holds_terminal() const { return active_ && g_active; }

bool TerminalSession::take_resize() {
  // Cleared before the pipe is read: a signal after this leaves its byte for the next wait.
  if (!g_redraw_noted) return false;
  g_redraw_noted = 0;
  bool resized = false;
  char bytes[64];
  while (::read(resize_read_fd_, bytes, sizeof bytes) > 0) resized = true;
  return resized;
}

std::optional<uint8_t> TerminalSession::suspend_byte() const {
  const cc_t key = saved_.c_cc[VSUSP];
  if (key == _POSIX_VDISABLE) return std::nullopt;
  return static_cast<uint8_t>(key);
}

void TerminalSession::suspend() {
  // The whole job stops, as it would from the terminal's own Ctrl-Z. Here, not in the handler:
  // with the default action this process stops inside kill, once the terminal is back.
  if (!active_) return;
  struct sigaction stop_here {};
  stop_here.sa_handler = SIG_DFL;
  sigemptyset(&stop_here.sa_mask);
  ::sigaction(SIGTSTP, &stop_here, nullptr);
  g_active = 0;
  leave_terminal();
  ::kill(0, SIGTSTP);  // once continued in the foreground, SIGCONT's handler takes it again
  ::sigaction(SIGTSTP, &g_stop_action, nullptr);
  if (!g_active && in_foreground()) {  // not stopped after all (an orphaned job)
    enter_terminal();
    note_redraw();
  }
}

void TerminalSession::note_cursor_styled() { g_cursor_styled = 1; }

void TerminalSession::restore() {
  if (active_) {
    if (g_active) leave_terminal();  // in the background the shell has it in its modes already
    active_ = false;
  }
  if (resize_read_fd_ >= 0) {
    devices::restore_fatal_handlers(g_previous.data());
    ::sigaction(SIGWINCH, &g_previous_winch, nullptr);
    ::sigaction(SIGTSTP, &g_previous_tstp, nullptr);
    ::sigaction(SIGCONT, &g_previous_cont, nullptr);
    ::close(resize_read_fd_);
    ::close(g_resize_write_fd);
    resize_read_fd_ = g_resize_write_fd = -1;
  }
}

}  // namespace terminal
