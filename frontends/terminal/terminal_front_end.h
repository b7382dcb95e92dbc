// SPDX-License-Identifier: MIT
// The full-screen front end as the runtime shell uses it (pageview, listview): the user's
// terminal on standard input and output, taken over for the run and given back at its end.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/runtime/front_end.h"
#include "frontends/terminal/terminal_capabilities.h"
#include "frontends/terminal/terminal_loop.h"
#include "frontends/terminal/terminal_session.h"

namespace terminal {

class TerminalFrontEnd : public runtime::FrontEnd {
 public:
  TerminalFrontEnd();
  ~TerminalFrontEnd() override;

  // Refuses when standard input or output is not a terminal, or when the terminal TERM names
  // cannot place its cursor (its capabilities are read here, before anything is written).
  std::optional<std::string> prepare(const runtime::RuntimeConfig& config) override;
  std::optional<std::string> begin(emu::Machine& machine) override;
  std::vector<std::string> end(emu::Machine& machine, bool out_of_input) override;

 private:
  bool mouse_ = true;
  WheelTurns wheel_ = WheelTurns::lines;
  std::optional<TerminalCapabilities> caps_;
  std::unique_ptr<TerminalSession> session_;
  std::unique_ptr<TerminalLoop> loop_;
};

}  // namespace terminal
