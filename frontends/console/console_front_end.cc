// SPDX-License-Identifier: MIT
#include "frontends/console/console_front_end.h"

#include <unistd.h>

namespace console {

std::optional<std::string> ConsoleFrontEnd::prepare(const runtime::RuntimeConfig& config) {
  text_ = config.text;
  return std::nullopt;
}

std::optional<std::string> ConsoleFrontEnd::begin(emu::Machine& machine) {
  output_.emplace(STDOUT_FILENO, text_);
  input_.emplace(STDIN_FILENO);
  ending_.emplace();
  machine.on_input_wanted = [this, &machine] {
    output_->flush(machine.console_output);  // the question stands before the key is read
    return input_->feed(machine, [this] { output_->show_again(); });
  };
  return std::nullopt;
}

std::vector<std::string> ConsoleFrontEnd::end(emu::Machine& machine, bool /*out_of_input*/) {
  machine.on_input_wanted = nullptr;
  output_->flush(machine.console_output);
  std::vector<std::string> failures;
  // Output and input can both have failed; each failure present is reported, output first.
  for (const auto* failure : {&output_->failure(), &input_->failure()}) {
    if (*failure) failures.push_back(**failure);
  }
  return failures;
}

}  // namespace console
