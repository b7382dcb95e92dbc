// SPDX-License-Identifier: MIT
// A terminal switched to raw input for one key, and switched back whatever happens: at the end
// of the scope, and on a signal that ends the program.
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

 private:
  bool active_ = false;
};

}  // namespace console
