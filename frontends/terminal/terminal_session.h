// The user's terminal while a program runs: raw mode and the program's screen modes on start,
// and the user's terminal back exactly as it was at the end, on a signal that ends the process
// and on a crash. One session exists at a time.
#pragma once

#include <stddef.h>
#include <sys/types.h>
#include <termios.h>

#include <string_view>

namespace terminal {

struct TerminalSize {
  int columns;
  int rows;
};

class TerminalSession {
 public:
  // Saves in_fd's modes and switches to the program's modes (mouse reporting too, when mouse).
  // Throws std::system_error when in_fd is not a terminal.
  TerminalSession(int in_fd, int out_fd, bool mouse);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Hands bytes to the terminal in one write (more only when the terminal takes part).
  void write(std::string_view bytes);
  // Reads what the terminal has sent: the count, 0 when nothing waits, -1 when it is gone.
  ssize_t read(char* buffer, size_t size);
  // The terminal's size now; 80x25 when it does not say.
  TerminalSize size() const;

  int input_fd() const { return in_fd_; }
  // Readable after SIGWINCH.
  int resize_fd() const { return resize_read_fd_; }
  // Empties the resize signal; true when the terminal was resized since the last call.
  bool take_resize();

  // The user's terminal back: mouse reporting off (and its last reports swallowed), the modes of
  // RESTORE_SEQUENCE, the saved termios, the signal handlers as they were. Runs once.
  void restore();

 private:
  int in_fd_, out_fd_;
  bool mouse_;
  bool active_ = false;
  int resize_read_fd_ = -1;
};

}  // namespace terminal
