// SPDX-License-Identifier: MIT
// The full-screen front end of the Windows console (pageview, listview): whenever the program
// waits for input, the cells of the PC's screen that changed are written to the console's
// screen buffer (WriteConsoleOutputW), and the front end waits for the console's key, mouse and
// resize events, which it hands to the machine as a PC keyboard and mouse driver would. A
// console of fewer than 80x24 cells gets the terminal program's notice; a larger one shows the
// screen centred, as the terminal program does.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/runtime/front_end.h"
#include "frontends/terminal/screen_view.h"
#include "frontends/windows_console/console_cells.h"
#include "frontends/windows_console/console_mouse.h"
#include "frontends/windows_console/console_session.h"

namespace windows_console {

class ScreenFrontEnd : public runtime::FrontEnd {
 public:
  ScreenFrontEnd();
  ~ScreenFrontEnd() override;

  // Refuses when standard input or output is not a console.
  std::optional<std::string> prepare(const runtime::RuntimeConfig& config) override;
  std::optional<std::string> begin(emu::Machine& machine) override;
  std::vector<std::string> end(emu::Machine& machine, bool out_of_input) override;

 private:
  bool wait_for_input();
  // Brings the console up to date with the machine's screen, or shows the notice.
  void show();
  // Hands one console event to the machine (or, while the notice stands, lets ESC, the right
  // button and Ctrl-C through).
  void deliver(const INPUT_RECORD& record);
  void write_cells(const std::vector<ConsoleCell>& wanted);

  emu::Machine* machine_ = nullptr;
  bool mouse_ = true;
  bool wheel_turns_pages_ = false;  // pageview: a notch is PgDn or PgUp
  std::unique_ptr<ConsoleSession> session_;
  MouseCounter mouse_counter_;
  ConsoleSize size_{80, 25, 0, 0};
  std::optional<terminal::View> view_;  // as last shown; none while the notice stands
  std::vector<ConsoleCell> shown_;      // what the window shows, row by row; empty: not known
  std::optional<ConsoleCursor> cursor_shown_;
  int bells_rung_ = 0;
};

}  // namespace windows_console
