// SPDX-License-Identifier: MIT
// A built program in a real terminal: a pane of a private tmux server that a test reads and
// types into, and the program's end as the user's shell sees it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace scratch {

// text in single quotes for /bin/sh, whatever it holds.
std::string shell_quoted(const std::string& text);

// A private tmux server (its socket in a directory of the test's) with one 80x25 pane running a
// shell command.
class TmuxSession {
 public:
  // Starts command (run by /bin/sh) in the pane; available() is false when tmux cannot start.
  TmuxSession(const std::string& command, const std::filesystem::path& socket_dir);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;
  bool available() const { return available_; }
  std::string screen() const;              // the pane's text, UTF-8
  std::string screen_with_styles() const;  // the same with the SGR sequences of its colours
  // The same with every row's trailing blanks, whose colours show too.
  std::string screen_with_styles_and_blanks() const;
  void resize(int columns, int rows) const;       // the pane's window, as a user drags it
  void send_keys(const std::string& keys) const;  // tmux key names: "j", "Escape", "M-d", "Up"
  void send_text(const std::string& text) const;  // the characters as typed
  bool wait_for_text(const std::string& text) const;
  std::string pane_tty() const;  // the pane's terminal device
  bool bell_rung() const;        // the pane has rung the bell since it started
  // The pane's terminal settings as stty -a shows them.
  std::string terminal_settings() const;

 private:
  std::string tmux(const std::vector<std::string>& args) const;
  std::string socket_;
  bool available_ = false;
};

// A command line run in a TmuxSession by a script that keeps in files of dir what a user's shell
// sees at its end: the standard error (err.txt), the terminal settings left (stty.txt) and the
// exit status (rc.txt, written last: once it is there, so are the others).
class ProgramPane : public TmuxSession {
 public:
  // setup: shell lines run first, in dir (the environment, another directory); after: shell
  // lines run once the command ended, before rc.txt is written.
  ProgramPane(const std::filesystem::path& dir, const std::string& command,
              const std::string& setup = "", const std::string& after = "");
  bool ended() const;  // rc.txt is there
  bool wait_for_end() const;
  std::string exit_status() const;  // as the shell printed it: "0\n"
  std::string err() const;
  std::string terminal_settings_left() const;

 private:
  std::filesystem::path dir_;
};

}  // namespace scratch
