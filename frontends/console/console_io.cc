// SPDX-License-Identifier: MIT
#include "frontends/console/console_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "devices/write_fully.h"
#include "frontends/console/cp437_text.h"
#include "frontends/console/raw_terminal.h"
#include "frontends/console/terminal_key.h"

namespace console {

ConsoleOutput::ConsoleOutput(int fd, devices::TextMode text)
    : fd_(fd),
      utf8_(text == devices::TextMode::utf8 || isatty(fd) == 1),
      terminal_(isatty(fd) == 1),
      terminal_text_(terminal_
                         ? devices::locale_charset(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                                   std::getenv("LANG"))
                         : std::nullopt) {}

void ConsoleOutput::flush(const std::vector<uint8_t>& all) {
  if (written_ >= all.size()) return;
  const std::string_view fresh(reinterpret_cast<const char*>(all.data()) + written_,
                               all.size() - written_);
  written_ = all.size();
  if (failure_) return;
  const std::string laid_out = terminal_ ? wrap_.lay_out(fresh) : std::string(fresh);
  const std::string text =
      utf8_ ? terminal_text_.to_terminal(console_text_utf8(laid_out)) : laid_out;
  const size_t line_end = text.find_last_of('\n');
  if (line_end == std::string::npos) {
    last_line_ += text;
  } else {
    last_line_ = text.substr(line_end + 1);
  }
  if (const int error = devices::write_fully(fd_, text.data(), text.size()))
    failure_ = std::string("standard output: ") + std::strerror(error);
}

void ConsoleOutput::show_again() {
  if (failure_ || last_line_.empty() || !terminal_) return;
  const std::string again = "\r" + last_line_;
  if (const int error = devices::write_fully(fd_, again.data(), again.size()))
    failure_ = std::string("standard output: ") + std::strerror(error);
}

ConsoleInput::ConsoleInput(int fd) : fd_(fd), terminal_(isatty(fd) == 1) {}

bool ConsoleInput::feed(emu::Machine& machine, const std::function<void()>& continued) {
  int error = 0;
  std::vector<uint8_t> key;
  if (terminal_) {
    const RawTerminal raw(fd_);
    key = read_dos_key(fd_, error, continued);
  } else {
    char byte;
    ssize_t got;
    do {
      got = read(fd_, &byte, 1);
    } while (got < 0 && errno == EINTR);
    if (got < 0) error = errno;
    if (got == 1) key.push_back(static_cast<uint8_t>(byte));  // the byte as it came
  }
  if (error != 0) failure_ = std::string("standard input: ") + std::strerror(error);
  if (key.empty()) return false;
  for (uint8_t byte : key) machine.keyboard.push_back(byte);
  return true;
}

}  // namespace console
