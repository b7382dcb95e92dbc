// SPDX-License-Identifier: MIT
// A Windows program as a reader meets it in a console: wine runs it in a tmux pane (the probe
// around it tells afterwards whether it left the console as it found it), and the pane's screen
// is read as the reader sees it, to be compared with the Linux program's in a pane of its own.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/tmux_session.h"

namespace wine {

// Why the wine tests cannot run here (wine could not make its prefix); empty when they can.
std::string unusable();

// The shell lines that set the environment a wine program needs here, and vars.
std::string environment(const std::map<std::string, std::string>& vars = {});

// program (a .exe in dir, by its name) run by wine in dir, inside the console probe; the pane
// keeps what it showed until the test ends. err.txt, rc.txt as scratch::ProgramPane keeps them;
// probe.txt holds the probe's report ("restored\n").
class WinePane : public scratch::ProgramPane {
 public:
  // probed false: program without the probe (wine hands Ctrl-C to the first program of the
  // console only, which would be the probe).
  WinePane(const std::filesystem::path& dir, const std::string& program,
           const std::map<std::string, std::string>& vars = {}, const std::string& size = "80x25",
           bool probed = true);
  std::string probe_report() const;

 private:
  std::filesystem::path dir_;
};

// The pane's cells as a reader sees them, a row a string: each glyph with its foreground and
// background colour, each blank as a blank (tmux tells no colour of a blank that a program
// erased rather than wrote), trailing blanks left out.
std::vector<std::string> seen(const scratch::TmuxSession& pane);
// The rows' text, for failure messages.
std::string text(const scratch::TmuxSession& pane);

}  // namespace wine
