// SPDX-License-Identifier: MIT
// One program running in its own 80x25 pseudo-terminal, as a user's terminal would run it: the
// bench writes keys to the master side and reads everything the program writes to the screen.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ptybench {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// What a program wrote in one go: from the first byte until it had been quiet for a while.
struct Burst {
  std::string bytes;
  Clock::time_point first{};  // arrival of the first byte (valid when bytes is not empty)
  Clock::time_point last{};   // arrival of the last byte
};

// The one environment every viewer of the bench runs in: TERM=xterm-256color, a UTF-8 locale,
// home the private directory, and less with no init, key or history file.
std::vector<std::string> viewer_environment(const std::string& home);

class PtySession {
 public:
  static constexpr unsigned short ROWS = 25;
  static constexpr unsigned short COLUMNS = 80;

  // Starts argv[0] (a path) with exactly the environment env in a new pseudo-terminal of 80x25.
  // Throws std::runtime_error when the terminal or the process cannot be made.
  PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& env);
  ~PtySession();  // a program still running is killed
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t pid() const { return pid_; }
  Clock::time_point spawned_at() const { return spawned_at_; }
  const std::string& name() const { return name_; }

  // Writes the bytes of one key in one write; returns the time just before the write.
  Clock::time_point send(std::string_view bytes);

  // Reads until the program has written nothing for quiet after its last byte. Waits at most
  // first_wait for the first byte (the burst is then empty). Throws when the output has not
  // gone quiet within limit, or when the program ended meanwhile.
  Burst read_burst(Millis first_wait, Millis quiet, Millis limit = Millis(10000));

  // Like read_burst, but the burst goes on until marker has arrived (and then quiet has
  // passed): the program's screen is complete only then. Throws when marker is not seen within
  // limit.
  Burst read_until(std::string_view marker, Millis quiet, Millis limit = Millis(10000));

  // Waits up to timeout for the program to end, draining its output; its wait status, or none.
  std::optional<int> wait_exit(Millis timeout);

  // SIGKILL and reap, when the program still runs.
  void kill_now();

  // From now on the terminal takes the program's output no faster than a serial line of this
  // many bytes per second (0: as fast as it comes): each byte leaves the line 1/rate after the
  // one before it, and a burst's last byte arrives when the line has carried it.
  void set_line_rate(double bytes_per_second) { line_rate_ = bytes_per_second; }

 private:
  // Reads what is there now; false at the end of the output (the program closed the terminal).
  bool read_available(Burst& burst);
  // Answers the terminal queries among the bytes from fresh_at on, as a terminal would.
  void answer_queries(const std::string& all, size_t fresh_at);

  std::string name_;
  pid_t pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  Clock::time_point spawned_at_{};
  double line_rate_ = 0;
  Clock::time_point line_free_{};  // when the line has carried every byte read so far
  bool line_idle_ = true;          // nothing waited at the last read
};

}  // namespace ptybench
