// SPDX-License-Identifier: MIT
// A terminal switched to raw input for one key, and switched back whatever happens: at the end
// of the scope, and on every signal that ends the program (devices::fatal_signals). Continued
// after a stop, it is raw again once the job is back in the foreground.
#pragma once

namespace console {

class RawTerminal {
 public:
  // Raw input on fd: no echo, no line editing, no signals from keys, Enter as CR. Nothing
  // changes when fd is not a terminal (active() is false).
  explicit RawTerminal(int fd);
  ~RawTerminal();
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;
  bool active() const { return active_; }
  // The program was continued in the foreground since the last call: what the user saw is to
  // be shown again.
  static bool take_continued();

 private:
  bool active_ = false;
};

}  // namespace console
