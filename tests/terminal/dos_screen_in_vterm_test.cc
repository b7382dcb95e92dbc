// SPDX-License-Identifier: MIT
// The delivered programs in a pseudo-terminal, their bytes shown by a terminal emulator
// (libvterm), against the PC's own screen on the emulated PC: every cell of the first screen,
// the bottom right one too, which no row write reaches and only the program's clear fills.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "frontends/terminal/cp437_glyphs.h"
#include "frontends/terminal/pty_pair.h"
#include "frontends/terminal/screen_renderer.h"
#include "listview/listview.h"
#include "tests/support/fixture_image.h"
#include "tests/support/program_run.h"
#include "tests/support/run_program.h"
#include "tests/support/script.h"
#include "tests/support/vterm_screen.h"
#include "viewer/pageview.h"

extern char** environ;

namespace {

// The cell as the terminal must show it: 16 colours, or bold for a bright foreground on
// terminals with eight.
vterm::Cell expected(const terminal::ShownCell& cell, bool bright_colours) {
  vterm::Cell want;
  want.ch = terminal::cp437_glyph(cell.ch);
  const terminal::CellStyle& s = cell.style;
  want.pen.fg = bright_colours ? s.foreground : s.foreground & 7;
  want.pen.bold = !bright_colours && s.foreground >= 8;
  want.pen.bg = bright_colours ? s.background : s.background & 7;
  want.pen.underline = s.underline;
  want.pen.blink = s.blink;
  return want;
}

// The first screen the program shows on the emulated PC, before it reads a key.
terminal::ScreenImage pc_screen(void (*entry)(), const std::string& document) {
  terminal::ScreenImage image;
  emu::Script script;
  script.expect([&] { image = terminal::screen_image(emu::machine()); }).type("\x1b");
  EXPECT_TRUE(emu::run_program(entry, fixture::delivered(document), script));
  return image;
}

// The program in an 80x25 pseudo-terminal under TERM=term, until it has shown `shown` and its
// output has settled; then ESC ends it. The bytes it wrote before the ESC.
std::string first_screen_bytes(const std::string& program, const std::string& term,
                               const std::string& shown) {
  terminal::PtyPair pty;
  pty.start_draining();
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) {
    const std::string var(*e);
    if (var.rfind("TERM=", 0) != 0 && var.rfind("TMUX", 0) != 0 && var.rfind("STY=", 0) != 0)
      env_strings.push_back(var);
  }
  env_strings.push_back("TERM=" + term);
  env_strings.push_back("LC_ALL=C.UTF-8");
  std::vector<char*> env;
  for (std::string& var : env_strings) env.push_back(var.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pty.slave, 0);
  posix_spawn_file_actions_adddup2(&actions, pty.slave, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << path;
    return {};
  }
  EXPECT_TRUE(pty.wait_for_output(shown, 10000)) << pty.output();
  std::string before;
  do {  // settled: nothing new for 200 ms
    before = pty.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } while (pty.output() != before);
  pty.type("\x1b");
  int status = 0;
  if (!scratch::wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; },
                         std::chrono::seconds(10))) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << program << " did not end on ESC";
  }
  return before;
}

struct Case {
  const char* program;
  const char* document;
  void (*entry)();
  const char* shown;  // the end of the status row, written last
};

TEST(DosScreenInTerminal, EveryCellOfTheFirstScreenAsThePcShowsIt) {
  const Case cases[] = {{"listview", "preise", listview_main, "Abbruch"},
                        {"pageview-info", "info", pageview_main, "Bild"}};
  // xterm erases in the background colour; screen does not and has eight colours.
  const struct {
    const char* term;
    bool bright;
  } terminals[] = {{"xterm-256color", true}, {"screen", false}};
  for (const Case& c : cases) {
    const auto program = scratch::built_program(c.program);
    if (!program) GTEST_SKIP() << c.program << " is not built";
    const terminal::ScreenImage pc = pc_screen(c.entry, c.document);
    for (const auto& t : terminals) {
      SCOPED_TRACE(std::string(c.program) + " under TERM=" + t.term);
      vterm::VtermScreen vt;
      vt.feed(first_screen_bytes(program->string(), t.term, c.shown));
      for (int row = 0; row < terminal::ROWS; ++row) {
        for (int column = 0; column < terminal::COLUMNS; ++column) {
          const vterm::Cell want =
              expected(pc.cells[static_cast<size_t>(row * terminal::COLUMNS + column)], t.bright);
          const vterm::Cell shown = vt.cell(row, column);
          ASSERT_TRUE(vterm::looks_alike(shown, want))
              << "row " << row << ", column " << column << ": U+" << std::hex
              << static_cast<unsigned>(shown.ch) << " fg " << std::dec << shown.pen.fg << " bg "
              << shown.pen.bg << " against fg " << want.pen.fg << " bg " << want.pen.bg;
        }
      }
    }
  }
}

}  // namespace
