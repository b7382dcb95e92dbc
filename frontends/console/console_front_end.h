// The console front end as the runtime shell uses it (listprint): the machine's console output
// on standard output, its keys from the terminal or from piped input.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
  std::optional<ConsoleOutput> output_;
  std::optional<ConsoleInput> input_;
};

}  // namespace console
