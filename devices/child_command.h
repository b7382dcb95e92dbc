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
  // Starts argv[0] (a path) with argv. Its standard input is a pipe fed by write_all; its
  // standard output and error are kept aside (the screen belongs to the program) and their last
  // line comes with a failure. On failure returns nothing and sets error to the system's reason.
  static std::optional<ChildCommand> start(const std::vector<std::string>& argv, int& error);

  ChildCommand(ChildCommand&& other) noexcept;
  ChildCommand& operator=(ChildCommand&&) = delete;
  ChildCommand(const ChildCommand&) = delete;
  ChildCommand& operator=(const ChildCommand&) = delete;
  ~ChildCommand();  // ends the input and reaps the command, its status unread

  // Writes all count bytes; false with error set when the command stopped reading or the pipe
  // failed. A command that is gone gives EPIPE, never a SIGPIPE for the program.
  bool write_all(const uint8_t* bytes, size_t count, int& error);

  struct Outcome {
    bool succeeded;    // exited with status 0
    std::string how;   // "exited with status 3", "was killed by signal 9"
    std::string said;  // the last line the command wrote, or empty
  };
  // Ends the command's input and waits for it to exit.
  Outcome finish();

 private:
  ChildCommand(pid_t pid, int input, int output) : pid_(pid), input_(input), output_(output) {}
  void close_input();
  std::string last_output_line() const;

  pid_t pid_ = -1;
  int input_ = -1;   // write end of the pipe
  int output_ = -1;  // the unlinked file that collects its output
};

}  // namespace devices
