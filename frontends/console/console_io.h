// SPDX-License-Identifier: MIT
// DOS standard output and keyboard input of a console program: the machine's console output
// goes to stdout, and the keys it waits for come from the terminal or from piped input.
#pragma once

#include <stdint.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devices/host_text.h"
#include "devices/locale_text.h"
#include "frontends/console/dos_line_wrap.h"
#include "platform/emu/machine.h"

namespace console {

class ConsoleOutput {
 public:
  // CP437 becomes UTF-8 on a terminal, and when redirected with the utf-8 text mode; redirected
  // with the dos text mode, the bytes go out unchanged. On a terminal the lines wrap as on the
  // PC's screen (DosLineWrap), in the locale's character set where it is not UTF-8
  // (devices/locale_text.h); redirected, nothing is added.
  ConsoleOutput(int fd, devices::TextMode text);
  // Writes the bytes of all not yet written.
  void flush(const std::vector<uint8_t>& all);
  // Writes the last line again (the question), on a terminal: after a stop the shell's lines
  // stand below it.
  void show_again();
  // The first write failure, for the program's stderr line.
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  int fd_;
  bool utf8_;
  bool terminal_;
  DosLineWrap wrap_;
  devices::TerminalText terminal_text_;
  size_t written_ = 0;
  std::string last_line_;  // as written, from the last line end on
  std::optional<std::string> failure_;
};

class ConsoleInput {
 public:
  explicit ConsoleInput(int fd);
  // Adds the DOS bytes of one key to the machine's keyboard: on a terminal one key read in raw
  // mode without echo, else one byte of the input. False at the end of input. continued is
  // called when the program is continued in the foreground while it waits.
  bool feed(emu::Machine& machine, const std::function<void()>& continued = {});
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  int fd_;
  bool terminal_;
  std::optional<std::string> failure_;
};

}  // namespace console
