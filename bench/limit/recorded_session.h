// SPDX-License-Identifier: MIT
// A program in its pseudo-terminal, with a terminal emulator shown everything it writes: each key
// gives one screen change, recorded with the screen before and after and the bytes between.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bench/limit/ideal_renderer.h"
#include "bench/pty/pty_session.h"

namespace limit {

struct Change {
  std::string name;     // "PgDn", "first frame", ...
  std::string bytes;    // what the program wrote for it
  std::string history;  // everything it wrote before
  Screen before, after;
};

class RecordedSession {
 public:
  // Starts the program; its first frame is complete when marker has arrived.
  RecordedSession(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  std::string_view marker, int quiet_ms);

  const Change& first_frame() const { return first_; }
  // Sends the key and records what it changes (perhaps nothing).
  Change press(std::string name, std::string_view key);
  // Sends a key whose change is not measured (typing a search text).
  void type(std::string_view key);

  ptybench::PtySession& pty() { return pty_; }

 private:
  Change record(std::string name, const ptybench::Burst& burst);

  ptybench::PtySession pty_;
  VtermScreen terminal_;
  std::string history_;
  int quiet_ms_;
  Change first_;
};

}  // namespace limit
