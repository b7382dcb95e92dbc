// SPDX-License-Identifier: MIT
#include "frontends/terminal/terminal_loop.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <deque>

#include "frontends/terminal/pty_pair.h"

namespace terminal {
namespace {

using Bytes = std::deque<uint8_t>;

class TerminalLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.reset();
    pty.start_draining();
  }
  void start() {
    // No mouse reporting: a pty does not answer the query with which the end ends it.
    session.emplace(pty.slave, pty.slave, TerminalCapabilities{}, /*mouse=*/false);
    loop.emplace(machine, *session);
  }
  void TearDown() override {
    loop.reset();
    session.reset();
  }

  emu::Machine machine;
  PtyPair pty;
  std::optional<TerminalSession> session;
  std::optional<TerminalLoop> loop;
};

TEST_F(TerminalLoopTest, ShowsTheScreenThenHandsOverTheKeysAsDosBytes) {
  start();
  machine.colour_memory[0] = 'H';
  machine.colour_memory[2] = 0x84;
  pty.type("\x1b[6~q\x1bOP");
  ASSERT_TRUE(loop->wait_for_input());
  EXPECT_EQ(machine.keyboard, (Bytes{0x00, 0x51, 'q', 0x00, 0x3B}));
  EXPECT_TRUE(pty.wait_for_output("\x1b[0;37;40m\x1b[2J\x1b[HH\xC3\xA4", 1000));
}

TEST_F(TerminalLoopTest, ALoneEscIsTheEscKeyOnceTheDelayHasPassed) {
  start();
  pty.type("\x1b");
  const auto began = std::chrono::steady_clock::now();
  ASSERT_TRUE(loop->wait_for_input());
  const auto waited = std::chrono::steady_clock::now() - began;
  EXPECT_EQ(machine.keyboard, Bytes{0x1B});
  EXPECT_GE(waited, std::chrono::milliseconds(ESC_DELAY_MS));
}

TEST_F(TerminalLoopTest, AClickReachesTheMouseDriverWithItsRelease) {
  start();
  pty.type("\x1b[<0;10;5M\x1b[<0;10;5m");
  ASSERT_TRUE(loop->wait_for_input());
  EXPECT_EQ(machine.buttons[0].presses, 1);
  EXPECT_FALSE(machine.buttons[0].down);
  EXPECT_TRUE(machine.keyboard.empty());
}

TEST_F(TerminalLoopTest, WithoutAMouseDriverReportsAreDropped) {
  machine.reset(emu::Display::ega_colour, /*mouse_installed=*/false);
  start();
  pty.type("\x1b[<0;10;5M\x1b[<0;10;5mz");
  ASSERT_TRUE(loop->wait_for_input());
  EXPECT_EQ(machine.buttons[0].presses, 0);
  EXPECT_EQ(machine.keyboard, Bytes{'z'});
}

TEST_F(TerminalLoopTest, ATooSmallTerminalShowsANoticeAndPassesOnlyTheBreakUntilResized) {
  pty.resize(60, 20);
  start();
  pty.type("a\x1b[6~\x03");
  ASSERT_TRUE(loop->wait_for_input());
  EXPECT_EQ(machine.keyboard, Bytes{emu::Machine::BREAK});
  EXPECT_TRUE(pty.wait_for_output("60x20", 1000));

  machine.keyboard.clear();
  machine.colour_memory[0] = 'W';
  pty.resize(100, 30);
  ::raise(SIGWINCH);
  pty.type("b");
  ASSERT_TRUE(loop->wait_for_input());
  EXPECT_EQ(machine.keyboard, Bytes{'b'});
  const std::string repaint = "\x1b[2J\x1b[3;11H\x1b[0;37;40mW";  // centred
  ASSERT_TRUE(pty.wait_for_output(repaint, 1000)) << "no repaint after the resize";
  EXPECT_GT(pty.output().find(repaint), pty.output().find("60x20"));
}

// The notice says how to leave, and the keys it names end the program as ESC does (exit 0):
// ESC, the right button, and an extended key with ESC's code (Alt-]).
TEST_F(TerminalLoopTest, InTheNoticeEscAndTheRightButtonEndTheProgram) {
  pty.resize(60, 20);
  for (const char* bytes : {"\x1b", "\x1b[<2;5;5M", "\x1b]", "a\x1b[<0;5;5M\x1b[<2;5;5M"}) {
    machine.reset();
    start();
    pty.type(bytes);
    try {
      loop->wait_for_input();
      ADD_FAILURE() << "the program went on after " << bytes;
    } catch (const emu::ProgramExit& exit) {
      EXPECT_EQ(exit.code, 0) << bytes;
      EXPECT_FALSE(exit.by_break);
    }
    EXPECT_TRUE(machine.keyboard.empty());
    loop.reset();
    session.reset();
  }
}

// At 80x24 the status row is seen while a prompt is typed on it, and the page rows otherwise.
TEST_F(TerminalLoopTest, At80x24TheViewFollowsThePrompt) {
  pty.resize(80, 24);
  start();
  machine.colour_memory[0] = 'P';         // row 0, the page
  machine.colour_memory[24 * 160] = 'S';  // row 24, the status row
  machine.cursor_start = 0x20;            // hidden: the page is read
  pty.type("x");
  ASSERT_TRUE(loop->wait_for_input());
  ASSERT_TRUE(pty.wait_for_output("P", 1000));
  EXPECT_EQ(pty.output().find('S'), std::string::npos);
  const size_t before = pty.output().size();
  machine.cursor_start = 6, machine.cursor_row = 24, machine.cursor_column = 44;  // a prompt
  pty.type("y");
  ASSERT_TRUE(loop->wait_for_input());
  ASSERT_TRUE(pty.wait_for_output("S", 1000));
  EXPECT_EQ(pty.output().find('P', before), std::string::npos);
}

TEST_F(TerminalLoopTest, AResizeWhileWaitingRepaintsAtOnce) {
  start();
  pty.type("x");
  ASSERT_TRUE(loop->wait_for_input());
  ASSERT_TRUE(pty.wait_for_output("\x1b[2J", 1000));
  const size_t before = pty.output().size();
  std::thread resizer([this] {
    ::usleep(50000);
    pty.resize(90, 30);
    ::raise(SIGWINCH);
    ::usleep(50000);
    pty.type("y");
  });
  EXPECT_TRUE(loop->wait_for_input());
  resizer.join();
  for (int i = 0; i < 100 && pty.output().find("\x1b[2J", before) == std::string::npos; ++i)
    ::usleep(10000);
  EXPECT_NE(pty.output().find("\x1b[2J", before), std::string::npos);
}

// A bell the program wrote to the console (a failed search) reaches the terminal once, with the
// screen it belongs to; bells from before the front end started are not rung again.
TEST_F(TerminalLoopTest, TheProgramsBellRingsInTheTerminalOnce) {
  machine.bells = 3;
  start();
  pty.type("a");
  ASSERT_TRUE(loop->wait_for_input());
  machine.colour_memory[0] = 'B';
  ++machine.bells;
  pty.type("b");
  ASSERT_TRUE(loop->wait_for_input());
  ASSERT_TRUE(pty.wait_for_output("B", 1000));
  pty.type("c");
  ASSERT_TRUE(loop->wait_for_input());
  ::usleep(50000);
  const std::string out = pty.output();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 1) << "bells in the output";
  EXPECT_GT(out.find('\a'), out.rfind('B')) << "the bell comes with the screen it belongs to";
}

TEST_F(TerminalLoopTest, AHungUpTerminalEndsTheWait) {
  start();
  pty.close_master();
  EXPECT_FALSE(loop->wait_for_input());
}

}  // namespace
}  // namespace terminal
