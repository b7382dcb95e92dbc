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

#include "frontends/terminal/terminal_modes.h"

namespace terminal {
namespace {

// What the signal handlers need, set while a session is active. A handler may only use
// async-signal-safe calls: write, tcsetattr, sigaction, sigprocmask, raise.
int g_in_fd = -1;
int g_out_fd = -1;
termios g_saved{};
termios g_raw{};
const char* g_enter = nullptr;
size_t g_enter_size = 0;
const char* g_leave = nullptr;
size_t g_leave_size = 0;
volatile sig_atomic_t g_active = 0;
int g_resize_write_fd = -1;

// Signals that end the process: the user's terminal is restored, then the signal does what it
// would have done.
constexpr std::array<int, 9> ENDING_SIGNALS = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT,
                                               SIGSEGV, SIGBUS, SIGFPE, SIGILL};
std::array<struct sigaction, ENDING_SIGNALS.size()> g_previous{};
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

// The user's terminal as it was; TCSANOW, so that what was typed meanwhile stays for the shell.
void leave_terminal() {
  write_all(g_out_fd, g_leave, g_leave_size);
  ::tcsetattr(g_in_fd, TCSANOW, &g_saved);
}

void restore_from_signal(int sig) {
  if (g_active) {
    g_active = 0;
    leave_terminal();
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered when the handler returns
}

void note_redraw() {
  const int saved_errno = errno;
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
  if (g_active) leave_terminal();
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);  // stops here until SIGCONT
  ::sigaction(SIGTSTP, &g_stop_action, nullptr);
  if (g_active) {
    ::tcsetattr(g_in_fd, TCSANOW, &g_raw);
    write_all(g_out_fd, g_enter, g_enter_size);
  }
  errno = saved_errno;
}

void note_continue(int) { note_redraw(); }

}  // namespace

TerminalSession::TerminalSession(int in_fd, int out_fd, const TerminalCapabilities& caps,
                                 bool mouse)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      enter_(enter_sequence(caps, mouse)),
      leave_(leave_sequence(caps)) {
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
  struct sigaction ending {};
  ending.sa_handler = restore_from_signal;
  sigemptyset(&ending.sa_mask);
  for (int sig : ENDING_SIGNALS) sigaddset(&ending.sa_mask, sig);
  for (size_t i = 0; i < ENDING_SIGNALS.size(); ++i)
    ::sigaction(ENDING_SIGNALS[i], &ending, &g_previous[i]);
  struct sigaction winch {};
  winch.sa_handler = note_resize;
  winch.sa_flags = SA_RESTART;
  sigemptyset(&winch.sa_mask);
  ::sigaction(SIGWINCH, &winch, &g_previous_winch);
  g_stop_action = {};
  g_stop_action.sa_handler = stop_from_signal;
  g_stop_action.sa_flags = SA_RESTART;
  sigemptyset(&g_stop_action.sa_mask);
  for (int sig : ENDING_SIGNALS) sigaddset(&g_stop_action.sa_mask, sig);
  ::sigaction(SIGTSTP, &g_stop_action, &g_previous_tstp);
  struct sigaction cont {};
  cont.sa_handler = note_continue;
  cont.sa_flags = SA_RESTART;
  sigemptyset(&cont.sa_mask);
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
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return 0;
    return -1;  // end of file or an error: the terminal hung up
  }
}

TerminalSize TerminalSession::size() const {
  winsize w{};
  if (::ioctl(out_fd_, TIOCGWINSZ, &w) != 0 || w.ws_col == 0 || w.ws_row == 0) return {80, 25};
  return {w.ws_col, w.ws_row};
}

bool TerminalSession::take_resize() {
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
  ::kill(0, SIGTSTP);
  ::sigaction(SIGTSTP, &g_stop_action, nullptr);
  ::tcsetattr(in_fd_, TCSANOW, &g_raw);
  write(enter_);
  g_active = 1;
  note_redraw();  // the screen anew, whether or not the job was stopped
}

void TerminalSession::restore() {
  if (active_) {
    g_active = 0;
    write(leave_);
    ::tcsetattr(in_fd_, TCSANOW, &saved_);
    active_ = false;
  }
  if (resize_read_fd_ >= 0) {
    for (size_t i = 0; i < ENDING_SIGNALS.size(); ++i)
      ::sigaction(ENDING_SIGNALS[i], &g_previous[i], nullptr);
    ::sigaction(SIGWINCH, &g_previous_winch, nullptr);
    ::sigaction(SIGTSTP, &g_previous_tstp, nullptr);
    ::sigaction(SIGCONT, &g_previous_cont, nullptr);
    ::close(resize_read_fd_);
    ::close(g_resize_write_fd);
    resize_read_fd_ = g_resize_write_fd = -1;
  }
}

}  // namespace terminal
