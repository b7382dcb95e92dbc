// SPDX-License-Identifier: MIT
// REP in a real tmux: the renderer's frames of screens with runs of one character, written with
// REP (as the renderer does inside tmux: ASCII only) and without, are played in two tmux panes
// frame by frame; after each frame both panes show the same screen, colours and cursor.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frontends/terminal/screen_renderer.h"

namespace terminal {
namespace {

namespace fs = std::filesystem;

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// Screens of text with rules, bars and stretches of one character, changed at random.
std::vector<ScreenImage> screens_with_runs() {
  std::mt19937 random(1997);
  const CellStyle styles[] = {
      {15, 4, false, false}, {11, 1, false, false}, {0, 2, false, false}, {7, 0, false, false}};
  ScreenImage image;
  for (ShownCell& cell : image.cells) cell = ShownCell{0x20, styles[0]};
  std::vector<ScreenImage> screens;
  for (int round = 0; round < 12; ++round) {
    for (int e = 0; e < 6; ++e) {
      const int row = static_cast<int>(random() % ROWS);
      const int from = static_cast<int>(random() % COLUMNS);
      const int to = std::min(COLUMNS, from + 1 + static_cast<int>(random() % 70));
      const uint8_t runs[] = {'-', '=', '*', '.', 0x20, 0xC4, 0xDB, 'x'};
      const ShownCell run{runs[random() % std::size(runs)], styles[random() % std::size(styles)]};
      for (int c = from; c < to; ++c) image.cells[static_cast<size_t>(row * COLUMNS + c)] = run;
    }
    for (int e = 0; e < 20; ++e) {
      ShownCell& cell = image.cells[random() % image.cells.size()];
      cell.ch = static_cast<uint8_t>('a' + random() % 26);
      cell.style = styles[random() % std::size(styles)];
    }
    image.cursor = ShownCursor{round % 3 == 0, static_cast<uint8_t>(random() % ROWS),
                               static_cast<uint8_t>(random() % COLUMNS), CURSOR_UNDERLINE};
    screens.push_back(image);
  }
  return screens;
}

class RendererInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (run("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    dir_ = fs::temp_directory_path() / ("lesomatik-rep-tmux-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    socket_ = "lesomatik-rep-" + std::to_string(::getpid());
    // Raw output (a line feed keeps the column, as the program's terminal mode has it),
    // autowrap off, then each frame once it is asked for.
    std::ofstream(dir_ / "play.sh") << "cd \"$1\"; stty raw -echo; printf '\\033[?7l'\n"
                                       "i=0\n"
                                       "while [ -e \"$2.$i\" ]; do\n"
                                       "  while [ ! -e \"go.$2.$i\" ]; do sleep 0.01; done\n"
                                       "  cat \"$2.$i\"; touch \"done.$2.$i\"; i=$((i + 1))\n"
                                       "done\n"
                                       "exec sleep 600\n";
  }
  void TearDown() override {
    if (!socket_.empty()) run(tmux() + " kill-server 2>/dev/null");
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::string tmux() const { return "tmux -L " + socket_ + " -f /dev/null"; }

  // The pane's screen with its colours, and where its cursor stands, after frame i of `name`.
  std::string shown_after(const std::string& name, size_t i) {
    std::ofstream(dir_ / ("go." + name + "." + std::to_string(i)));
    const fs::path done = dir_ / ("done." + name + "." + std::to_string(i));
    for (int wait = 0; wait < 500 && !fs::exists(done); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!fs::exists(done)) return "frame " + std::to_string(i) + " not played";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // tmux reads the pane's output
    return run(tmux() + " capture-pane -p -e -t " + name) +
           run(tmux() + " display -p -t " + name + " '#{cursor_x},#{cursor_y},#{cursor_flag}'");
  }

  fs::path dir_;
  std::string socket_;
};

TEST_F(RendererInTmux, FramesWithRepShowAsWithout) {
  const std::vector<ScreenImage> screens = screens_with_runs();
  TerminalCapabilities with_rep;
  with_rep.repeat = Repeat::ascii;  // what the renderer uses inside tmux
  const TerminalCapabilities without_rep;
  ScreenRenderer rep(with_rep), plain(without_rep);
  size_t rep_bytes = 0, plain_bytes = 0, repeats = 0;
  for (size_t i = 0; i < screens.size(); ++i) {
    const std::string a = rep.frame(screens[i]), b = plain.frame(screens[i]);
    rep_bytes += a.size();
    plain_bytes += b.size();
    for (size_t at = a.find("\x1b["); at != std::string::npos; at = a.find("\x1b[", at + 1)) {
      size_t end = at + 2;
      while (end < a.size() && (a[end] < 0x40 || a[end] > 0x7E)) ++end;
      if (end < a.size() && a[end] == 'b') ++repeats;
    }
    std::ofstream(dir_ / ("rep." + std::to_string(i)), std::ios::binary) << a;
    std::ofstream(dir_ / ("plain." + std::to_string(i)), std::ios::binary) << b;
  }
  ASSERT_GT(repeats, 10u) << "the screens must make the renderer repeat";
  EXPECT_LT(rep_bytes, plain_bytes);

  for (const char* name : {"rep", "plain"}) {
    const std::string start = tmux() + " new-session -d -x 80 -y 25 -s " + name + " sh " +
                              (dir_ / "play.sh").string() + " " + dir_.string() + " " + name;
    ASSERT_EQ(std::system(start.c_str()), 0) << start;
  }
  for (size_t i = 0; i < screens.size(); ++i) {
    const std::string with = shown_after("rep", i);
    const std::string without = shown_after("plain", i);
    ASSERT_EQ(with, without) << "after frame " << i;
  }
}

}  // namespace
}  // namespace terminal
