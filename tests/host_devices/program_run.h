// Running a built program as a user would: with its own environment and standard streams, or
// inside a tmux pane that a test reads and types into.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace scratch {

// A program of the build (build/bin/<name>), or nothing when it has not been built.
std::optional<std::filesystem::path> built_program(const std::string& name);

struct Finished {
  int exit_code;  // -1 when a signal ended it
  std::string out;
  std::string err;
};

// Runs argv with the current environment changed by env (a value of nullopt removes the
// variable), input as its standard input, standard output and error collected.
Finished run(const std::vector<std::string>& argv,
             const std::map<std::string, std::optional<std::string>>& env,
             const std::string& input, const std::string& stdout_path = {});

// Waits up to timeout for ready(); true when it came.
bool wait_for(const std::function<bool()>& ready,
              std::chrono::milliseconds timeout = std::chrono::seconds(20));

// A private tmux server with one 80x25 pane running a shell command.
class TmuxSession {
 public:
  // Starts command (run by /bin/sh) in the pane; available() is false when tmux cannot start.
  explicit TmuxSession(const std::string& command, const std::filesystem::path& socket_dir);
  ~TmuxSession();
  bool available() const { return available_; }
  std::string screen() const;                // the pane's text, UTF-8
  void send_keys(const std::string& keys) const;  // tmux key names: "j", "Escape", "M-d", "Up"
  bool wait_for_text(const std::string& text) const;
  std::string pane_tty() const;  // the pane's terminal device
  // The pane's terminal settings as stty -a shows them.
  std::string terminal_settings() const;

 private:
  std::string tmux(const std::vector<std::string>& args) const;
  std::string socket_;
  bool available_ = false;
};

}  // namespace scratch
