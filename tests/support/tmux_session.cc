// SPDX-License-Identifier: MIT
#include "tests/support/tmux_session.h"

#include <cstdlib>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace scratch {

namespace fs = std::filesystem;

// Runs a shell command in a detached tmux server and drives or reads its pane through separate
// tmux client calls. The TmuxSession constructor starts the server on a socket in the given
// directory and records in available_ whether that worked; later calls reach the same server
// through tmux(), which returns the client's standard output. ProgramPane writes pane.sh first,
// lets the base class start it, and then reads the files the script leaves. A caller waits for
// rc.txt before reading the others.
std::string shell_quoted(const std::string& text) {
  std::string out = "'";
  // An apostrophe closes the quotes, adds an escaped one and opens them again: it's becomes
  // 'it'\''s'.
  for (char ch : text) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return out + "'";
}

TmuxSession::TmuxSession(const std::string& command, const fs::path& socket_dir)
    : socket_((socket_dir / "tmux.sock").string()) {
  if (system("command -v tmux > /dev/null 2>&1") != 0) return;
  // -f /dev/null keeps the user's tmux configuration out, and -d leaves the session detached, so
  // this call returns while command runs on.
  const Finished started = run({"/usr/bin/env", "tmux", "-u", "-S", socket_, "-f", "/dev/null",
                                "new-session", "-d", "-x", "80", "-y", "25", command},
                               {{"TMUX", std::nullopt}, {"LANG", "C.UTF-8"}}, "");
  // Zero says that the session was created, not how command ended.
  available_ = started.exit_code == 0;
}

TmuxSession::~TmuxSession() {
  if (available_) tmux({"kill-server"});
}

std::string TmuxSession::tmux(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"/usr/bin/env", "tmux", "-u", "-S", socket_};
  argv.insert(argv.end(), args.begin(), args.end());
  return run(argv, {{"TMUX", std::nullopt}, {"LANG", "C.UTF-8"}}, "").out;
}

std::string TmuxSession::screen() const { return tmux({"capture-pane", "-p", "-t", "0"}); }

std::string TmuxSession::screen_with_styles() const {
  return tmux({"capture-pane", "-e", "-p", "-t", "0"});
}

std::string TmuxSession::screen_with_styles_and_blanks() const {
  return tmux({"capture-pane", "-e", "-N", "-p", "-t", "0"});
}

void TmuxSession::resize(int columns, int rows) const {
  tmux({"resize-window", "-t", "0", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

// Without -l tmux looks keys up as a name first: "Up" sends the arrow key, where send_text("Up")
// types two letters.
void TmuxSession::send_keys(const std::string& keys) const { tmux({"send-keys", "-t", "0", keys}); }

void TmuxSession::send_text(const std::string& text) const {
  tmux({"send-keys", "-t", "0", "-l", text});
}

std::string TmuxSession::pane_tty() const {
  std::string tty = tmux({"display-message", "-p", "-t", "0", "#{pane_tty}"});
  while (!tty.empty() && tty.back() == '\n') tty.pop_back();
  return tty;
}

bool TmuxSession::bell_rung() const {
  // A session no client shows keeps the bell's flag on its window.
  return tmux({"display-message", "-p", "-t", "0", "#{window_bell_flag}"}) == "1\n";
}

std::string TmuxSession::terminal_settings() const {
  // -F reads the pane's device instead of stty's own standard input.
  return run({"/usr/bin/env", "stty", "-F", pane_tty(), "-a"}, {}, "").out;
}

bool TmuxSession::wait_for_text(const std::string& text) const {
  // The rows come separated by newlines, so text that wraps in the pane is not found.
  return wait_for([&] { return screen().find(text) != std::string::npos; });
}

namespace {

// The pane's script, written into dir; the command that runs it.
std::string pane_script(const fs::path& dir, const std::string& command, const std::string& setup,
                        const std::string& after) {
  const auto in_dir = [&](const char* name) { return shell_quoted((dir / name).string()); };
  // $? is saved straight after the command, before stty replaces it. The rename at the end makes
  // rc.txt appear complete, and the sleep keeps the pane open so that its last screen can still be
  // read.
  write_file(dir / "pane.sh", "cd " + shell_quoted(dir.string()) + "\n" + setup + "\n" + command +
                                  " 2> " + in_dir("err.txt") +
                                  "\n"
                                  "echo $? > " +
                                  in_dir("rc.tmp") +
                                  "\n"
                                  "stty -a > " +
                                  in_dir("stty.txt") + "\n" + after +
                                  "\n"
                                  "mv " +
                                  in_dir("rc.tmp") + " " + in_dir("rc.txt") +
                                  "\n"
                                  "sleep 60\n");
  return "sh " + in_dir("pane.sh");
}

}  // namespace

// The base class is built before dir_, so pane_script works from the parameter dir.
ProgramPane::ProgramPane(const fs::path& dir, const std::string& command, const std::string& setup,
                         const std::string& after)
    : TmuxSession(pane_script(dir, command, setup, after), dir), dir_(dir) {}

bool ProgramPane::ended() const { return fs::exists(dir_ / "rc.txt"); }

bool ProgramPane::wait_for_end() const {
  return wait_for([&] { return ended(); });
}

std::string ProgramPane::exit_status() const { return read_file(dir_ / "rc.txt"); }

std::string ProgramPane::err() const { return read_file(dir_ / "err.txt"); }

std::string ProgramPane::terminal_settings_left() const { return read_file(dir_ / "stty.txt"); }

}  // namespace scratch
