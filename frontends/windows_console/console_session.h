// SPDX-License-Identifier: MIT
// The user's Windows console while a full-screen program runs: a screen buffer of its own (as a
// full-screen console program does), the input modes the program needs, and the console back
// exactly as it was at the end: its active screen buffer, the input and output modes, the
// cursor. Ctrl-C, Ctrl-Break and closing the window (or logging off) set the stop event, which
// the front end's wait sees; the window's close waits for the end, so the console is put back
// first. One session exists at a time.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace windows_console {

struct ConsoleSize {
  int columns, rows;
  int left, top;  // of the window in the screen buffer
};

// Whether standard input and output are a console; a refusal says why.
std::optional<std::string> console_refusal();

class ConsoleSession {
 public:
  // Throws std::runtime_error, with the console as it was, when it cannot be taken over.
  explicit ConsoleSession(bool mouse);
  ~ConsoleSession();
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  HANDLE input() const { return input_; }
  HANDLE screen() const { return screen_; }
  HANDLE stop_event() const;
  // The window as it is now; the screen buffer is made the window's size, so that it shows no
  // scroll bar.
  ConsoleSize size();

  // The console back as it was; runs once.
  void restore();

 private:
  HANDLE input_;
  // The screen buffer active at the start, by a handle of its own: the standard output handle
  // may stand for whichever buffer is active (so it is in wine), and so cannot bring it back.
  HANDLE output_ = INVALID_HANDLE_VALUE;
  HANDLE screen_ = INVALID_HANDLE_VALUE;
  DWORD saved_input_mode_ = 0, saved_output_mode_ = 0;
  bool active_ = false;
};

}  // namespace windows_console
