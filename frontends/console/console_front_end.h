// SPDX-License-Identifier: MIT
// The console front end as the runtime shell uses it (listprint): the machine's console output
// on standard output, its keys from the terminal or from piped input.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "devices/ending_signals.h"
#include "frontends/console/console_io.h"
#include "frontends/runtime/front_end.h"

namespace console {

class ConsoleFrontEnd : public runtime::FrontEnd {
 public:
  // A console works on whatever standard input and output are: nothing to refuse.
  std::optional<std::string> prepare(const runtime::RuntimeConfig& config) override;
  std::optional<std::string> begin(emu::Machine& machine) override;
  // The end of the input before an answer is a no, not a failure.
  std::vector<std::string> end(emu::Machine& machine, bool out_of_input) override;

 private:
  devices::TextMode text_ = devices::TextMode::utf8;
  std::optional<ConsoleOutput> output_;
  std::optional<ConsoleInput> input_;
  // Ctrl-C while the program prints is SIGINT (the terminal is raw only while a key is read).
  // Kept past end(): listprint's print job ends when the shell finishes the devices.
  std::optional<devices::CommandsEndWithSignals> ending_;
};

}  // namespace console
