// SPDX-License-Identifier: MIT
// A command that reads bytes on its standard input: the printer's `|command` and the spooler.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devices {

class ChildCommand {
 public:
  // Starts the program at path with argv in a process group of its own. Its standard input is a
  // pipe fed by write_all, made as small as the kernel allows, so that a command that fails
  // before it reads is noticed while the program writes, not only once it has written all. Its
  // standard output and error are kept aside (the screen belongs to the program) and their
  // last line comes with a failure: they come back through a pipe that every wait empties, of
  // which only the tail is kept. On failure returns nothing and sets failure to the reason
  // ("cannot start: No such file or directory").
  static std::optional<ChildCommand> start(const std::string& path,
                                           const std::vector<std::string>& argv,
                                           std::string& failure);

  ChildCommand(ChildCommand&& other) noexcept;
  ChildCommand& operator=(ChildCommand&&) = delete;
  ChildCommand(const ChildCommand&) = delete;
  ChildCommand& operator=(const ChildCommand&) = delete;
  // A command not finished is ended: its process group is terminated (killed if it lingers),
  // so that what it has read so far is not taken for a whole job.
  ~ChildCommand();

  // Writes all count bytes, waiting for the command to read them (devices::wait_for_device);
  // false with error set when the command stopped reading or the pipe failed. A command that
  // is gone gives EPIPE, never a SIGPIPE for the program. Once the command has exited and
  // what it left (a process it started) holds its input without taking a byte for
  // HELD_INPUT_SECONDS, the write fails with ETIMEDOUT, as a printer port times out.
  bool write_all(const uint8_t* bytes, size_t count, int& error);
  static constexpr int HELD_INPUT_SECONDS = 5;

  struct Outcome {
    bool succeeded;    // exited with status 0
    std::string how;   // "exited with status 3", "was killed by signal 9"
    std::string said;  // the last line the command wrote, or empty
  };
  // Ends the command's input and waits for it to exit (devices::wait_for_device).
  Outcome finish();

 private:
  ChildCommand(pid_t pid, int pidfd, int input, int output)
      : pid_(pid), group_(pid), pidfd_(pidfd), input_(input), output_(output) {}
  void close_input();
  // Reaps the command if it has exited: true, with status_ set.
  bool reaped();
  void end_now();
  // Empties the output pipe as far as it holds bytes, keeping the tail in said_.
  void take_output();
  std::string last_output_line() const;

  pid_t pid_ = -1;             // until reaped
  pid_t group_ = -1;           // its process group, which outlives it while what it started runs
  int pidfd_ = -1;             // readable once the command has exited; -1 where the kernel has none
  int input_ = -1;             // write end of the pipe, not blocking
  int output_ = -1;            // the read end of its standard output and error, not blocking
  std::optional<int> status_;  // once reaped: its wait status, -1 when it could not be had
  bool held_ = false;          // its input held after it exited: the group is ended with it
  std::string said_;           // the tail of what it wrote
};

}  // namespace devices
