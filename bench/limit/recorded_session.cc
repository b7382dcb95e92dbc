// SPDX-License-Identifier: MIT
#include "bench/limit/recorded_session.h"

namespace limit {
namespace {

// Sends keys to a program in a pseudo-terminal and turns its answers into changes; every burst,
// measured or not, goes to terminal_ and is appended to history_, so that replaying history_ gives
// the screen the next change starts from.
constexpr ptybench::Millis FRAME_WAIT(3000);

}  // namespace

RecordedSession::RecordedSession(const std::vector<std::string>& argv,
                                 const std::vector<std::string>& env, std::string_view marker,
                                 int quiet_ms)
    : pty_(argv, env), quiet_ms_(quiet_ms) {
  first_ = record("first frame", pty_.read_until(marker, ptybench::Millis(quiet_ms)));
}

Change RecordedSession::record(std::string name, const ptybench::Burst& burst) {
  Change c;
  c.name = std::move(name);
  c.before = terminal_.snapshot();
  // Copied before this burst is appended below, so that it leads exactly to the before screen.
  c.history = history_;
  c.bytes = burst.bytes;
  terminal_.feed(burst.bytes);
  history_ += burst.bytes;
  c.after = terminal_.snapshot();
  return c;
}

Change RecordedSession::press(std::string name, std::string_view key) {
  pty_.send(key);
  return record(std::move(name), pty_.read_burst(FRAME_WAIT, ptybench::Millis(quiet_ms_)));
}

void RecordedSession::type(std::string_view key) {
  pty_.send(key);
  const ptybench::Burst burst = pty_.read_burst(FRAME_WAIT, ptybench::Millis(quiet_ms_));
  terminal_.feed(burst.bytes);
  history_ += burst.bytes;
}

}  // namespace limit
