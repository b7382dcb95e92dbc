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
  // last line comes with a failure. On failure returns nothing and sets error to the reason.
  static std::optional<ChildCommand> start(const std::string& path,
                                           const std::vector<std::string>& argv, int& error);

  ChildCommand(ChildCommand&& other) noexcept;
  ChildCommand& operator=(ChildCommand&&) = delete;
  ChildCommand(const ChildCommand&) = delete;
  ChildCommand& operator=(const ChildCommand&) = delete;
  // A command not finished is ended: its process group is terminated (killed if it lingers),
  // so that what it has read so far is not taken for a whole job.
  ~ChildCommand();

  // Writes all count bytes, waiting for the command to read them (devices::wait_for_device);
  // false with error set when the command stopped reading or the pipe failed. A command that
  // is gone gives EPIPE, never a SIGPIPE for the program.
  bool write_all(const uint8_t* bytes, size_t count, int& error);

  struct Outcome {
    bool succeeded;    // exited with status 0
    std::string how;   // "exited with status 3", "was killed by signal 9"
    std::string said;  // the last line the command wrote, or empty
  };
  // Ends the command's input and waits for it to exit (devices::wait_for_device).
  Outcome finish();

 private:
  ChildCommand(pid_t pid, int pidfd, int input, int output)
      : pid_(pid), pidfd_(pidfd), input_(input), output_(output) {}
  void close_input();
  // Reaps the command if it has exited: true, with status set.
  bool reaped(int& status);
  void end_now();
  std::string last_output_line() const;

  pid_t pid_ = -1;
  int pidfd_ = -1;   // readable once the command has exited; -1 where the kernel has none
  int input_ = -1;   // write end of the pipe, not blocking
  int output_ = -1;  // the unlinked file that collects its output
};

}  // namespace devices
