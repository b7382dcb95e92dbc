#include "frontends/terminal/terminal_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <system_error>

#include "frontends/terminal/terminal_modes.h"

namespace terminal {
namespace {

// What the signal handlers need, set while a session is active. A handler may only use
// async-signal-safe calls: write, tcsetattr, signal, raise.
int g_in_fd = -1;
int g_out_fd = -1;
termios g_saved{};
volatile sig_atomic_t g_active = 0;
int g_resize_write_fd = -1;

// Signals that end the process: the user's terminal is restored, then the signal does what it
// would have done.
constexpr std::array<int, 9> ENDING_SIGNALS = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT,
                                               SIGSEGV, SIGBUS, SIGFPE, SIGILL};
std::array<struct sigaction, ENDING_SIGNALS.size()> g_previous{};
struct sigaction g_previous_winch {};

void write_all(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      return;  // the terminal is gone: nothing more to show
    }
    bytes += n;
    count -= static_cast<size_t>(n);
  }
}

void restore_from_signal(int sig) {
  if (g_active) {
    g_active = 0;
    write_all(g_out_fd, RESTORE_SEQUENCE.data(), RESTORE_SEQUENCE.size());
    ::tcsetattr(g_in_fd, TCSAFLUSH, &g_saved);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered when the handler returns
}

void note_resize(int) {
  const int saved_errno = errno;
  if (g_resize_write_fd >= 0) {
    const char byte = 'w';
    [[maybe_unused]] const ssize_t n = ::write(g_resize_write_fd, &byte, 1);
  }
  errno = saved_errno;
}

// How long the end waits for the terminal's answer; only a terminal that never answers makes
// the end this much slower.
constexpr int64_t ANSWER_WAIT_MS = 500;

int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TerminalSession::TerminalSession(int in_fd, int out_fd, bool mouse)
    : in_fd_(in_fd), out_fd_(out_fd), mouse_(mouse) {
  termios saved{};
  if (::tcgetattr(in_fd_, &saved) != 0)
    throw std::system_error(errno, std::generic_category(), "tcgetattr");
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe");
  resize_read_fd_ = pipe_fds[0];
  g_resize_write_fd = pipe_fds[1];

  g_in_fd = in_fd_;
  g_out_fd = out_fd_;
  g_saved = saved;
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

  const termios raw = raw_mode(saved);
  if (::tcsetattr(in_fd_, TCSAFLUSH, &raw) != 0) {
    const int error = errno;
    restore();
    throw std::system_error(error, std::generic_category(), "tcsetattr");
  }
  active_ = true;
  g_active = 1;
  std::string start(ENTER_SEQUENCE);
  if (mouse_) start += MOUSE_ON_SEQUENCE;
  write(start);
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

void TerminalSession::restore() {
  if (active_) {
    // Reports the terminal sent before it saw mouse reporting off must not reach the shell: ask
    // for the device attributes and swallow input until the answer (or a short wait) has come.
    if (mouse_) {
      write(std::string(MOUSE_OFF_SEQUENCE) + std::string(DEVICE_ATTRIBUTES_QUERY));
      const int64_t deadline = now_ms() + ANSWER_WAIT_MS;
      std::string seen;
      for (int64_t left; (left = deadline - now_ms()) > 0;) {
        pollfd p{in_fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char bytes[256];
        const ssize_t n = ::read(in_fd_, bytes, sizeof bytes);
        if (n <= 0) break;
        seen.append(bytes, static_cast<size_t>(n));
        const size_t answer = seen.rfind("\x1b[?");
        if (answer != std::string::npos && seen.find('c', answer) != std::string::npos) break;
      }
    }
    g_active = 0;
    write(RESTORE_SEQUENCE);
    ::tcsetattr(in_fd_, TCSAFLUSH, &g_saved);
    active_ = false;
  }
  if (resize_read_fd_ >= 0) {
    for (size_t i = 0; i < ENDING_SIGNALS.size(); ++i)
      ::sigaction(ENDING_SIGNALS[i], &g_previous[i], nullptr);
    ::sigaction(SIGWINCH, &g_previous_winch, nullptr);
    ::close(resize_read_fd_);
    ::close(g_resize_write_fd);
    resize_read_fd_ = g_resize_write_fd = -1;
  }
}

}  // namespace terminal
