// SPDX-License-Identifier: MIT
// The user's terminal while a program runs: raw mode and the program's screen modes on start,
// and the user's terminal back exactly as it was at the end, on every signal that ends the
// process (devices::fatal_signals), on a crash, and while the program is stopped (Ctrl-Z or
// SIGTSTP, as in less). On SIGCONT from anywhere (after a SIGSTOP it never saw too), raw mode
// and the modes come back and the screen is to be drawn anew, once the program's job is in the
// foreground; in the background nothing is written. One session exists at a time.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>
#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/screen_view.h"
#include "frontends/terminal/terminal_capabilities.h"

namespace terminal {

class TerminalSession {
 public:
  // Saves in_fd's modes and switches to the program's modes (mouse reporting too, when mouse
  // and the terminal reports it). Throws std::system_error when in_fd is not a terminal.
  TerminalSession(int in_fd, int out_fd, const TerminalCapabilities& caps, bool mouse);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Hands bytes to the terminal in one write (more only when the terminal takes part).
  void write(std::string_view bytes);
  // Reads what the terminal has sent: the count, 0 when nothing waits or a signal came, -1 when
  // it is gone.
  ssize_t read(char* buffer, size_t size);
  // The terminal's size now; 80x25 when it does not say.
  TerminalSize size() const;

  int input_fd() const { return in_fd_; }
  // Readable when the screen is to be drawn anew: after SIGWINCH, and after SIGCONT.
  int resize_fd() const { return resize_read_fd_; }
  // The terminal is in the program's modes and its job in the foreground: false while it runs in
  // the background (continued by bg or kill -CONT), when nothing may be drawn.
  bool holds_terminal() const;
  // Empties that signal; true when the terminal was resized or the program continued since the
  // last call.
  bool take_resize();

  // The byte the user's terminal stops a job with (its VSUSP, Ctrl-Z), if it has one.
  std::optional<uint8_t> suspend_byte() const;
  // Stops the program's job as that key would in the shell: the terminal is restored first, and
  // set up again when the job is continued (resize_fd then becomes readable).
  void suspend();

  // The user's terminal back: mouse reporting and the keyboard modes off, the modes of
  // leave_sequence, the saved termios, the signal handlers as they were. Runs once, at once:
  // nothing is waited for, and what the user has typed stays for the shell.
  void restore();
  // The program has changed the cursor's style: the way back resets it (terminfo Se).
  void note_cursor_styled();

 private:
  int in_fd_, out_fd_;
  std::string enter_, leave_, leave_styled_;
  termios saved_{};
  bool active_ = false;
  int resize_read_fd_ = -1;
};

}  // namespace terminal
