// SPDX-License-Identifier: MIT
#include "frontends/terminal/terminal_session.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>

#include "devices/fatal_signals.h"
#include "frontends/terminal/pty_pair.h"
#include "frontends/terminal/terminal_modes.h"

namespace terminal {
namespace {

termios modes_of(int fd) {
  termios t{};
  EXPECT_EQ(::tcgetattr(fd, &t), 0);
  return t;
}

// Compared field by field, so that a failure names the flag word or the control character that
// differs; line speeds are left out.
void expect_same_modes(const termios& a, const termios& b) {
  EXPECT_EQ(a.c_iflag, b.c_iflag);
  EXPECT_EQ(a.c_oflag, b.c_oflag);
  EXPECT_EQ(a.c_cflag, b.c_cflag);
  EXPECT_EQ(a.c_lflag, b.c_lflag);
  for (int i = 0; i < NCCS; ++i) EXPECT_EQ(a.c_cc[i], b.c_cc[i]) << "c_cc[" << i << "]";
}

// The size test must come first: for a text shorter than end the subtraction would wrap, and
// compare would throw std::out_of_range.
bool ends_with(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

const TerminalCapabilities XTERM;

// FIONREAD counts the queued bytes without taking them, so looking does not disturb the input
// under test.
int waiting_input(int fd) {
  int waiting = -1;
  EXPECT_EQ(::ioctl(fd, FIONREAD, &waiting), 0);
  return waiting;
}

TEST(TerminalSession, RawWhileItRunsAndExactlyAsBeforeAfterwards) {
  PtyPair pty;
  const termios before = modes_of(pty.slave);
  {
    TerminalSession session(pty.slave, pty.slave, XTERM, /*mouse=*/true);
    const termios raw = modes_of(pty.slave);
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u);
    ASSERT_TRUE(pty.wait_for_output(enter_sequence(XTERM, true), 1000));
    EXPECT_NE(enter_sequence(XTERM, true).find(MOUSE_ON_SEQUENCE), std::string::npos);

    // What the user types for the shell while the program ends stays for the shell: the end
    // reads nothing and waits for nothing.
    pty.type("ls\r");
    // Typed bytes may take a moment to reach the slave side: up to 100 tries, 1 ms apart, for the
    // three bytes of "ls" and CR.
    for (int i = 0; i < 100 && waiting_input(pty.slave) < 3; ++i) ::usleep(1000);
    session.restore();
    EXPECT_TRUE(ends_with(pty.output(), leave_sequence(XTERM)));
    EXPECT_EQ(pty.output().find("\x1b[c"), std::string::npos) << "a device attributes query";
    expect_same_modes(modes_of(pty.slave), before);
  }
  // The destructor after restore changes nothing more.
  EXPECT_TRUE(ends_with(pty.output(), leave_sequence(XTERM)));
  // The three bytes survive because restore uses TCSANOW; TCSAFLUSH would have discarded them.
  EXPECT_EQ(waiting_input(pty.slave), 3) << "the shell's input was taken";
}

TEST(TerminalSession, WithoutTheMouseNoReportingIsSwitchedOn) {
  PtyPair pty;
  TerminalSession session(pty.slave, pty.slave, XTERM, /*mouse=*/false);
  session.restore();
  const std::string out = pty.output();
  EXPECT_EQ(out.find(MOUSE_ON_SEQUENCE), std::string::npos);
  // Equality also shows that restore wrote its sequence once and that nothing came between the
  // two.
  EXPECT_EQ(out, enter_sequence(XTERM, false) + leave_sequence(XTERM));  // off all the same
}

// Stopped by its suspend key or by SIGTSTP from outside, a program leaves the user's terminal
// as it found it; continued, it has its raw mode and modes again and is told to draw anew.
TEST(TerminalSession, AStoppedProgramGivesTheTerminalBackAndTakesItAgainWhenContinued) {
  for (const bool from_outside : {false, true}) {
    SCOPED_TRACE(from_outside ? "SIGTSTP from outside" : "the suspend key");
    PtyPair pty;
    const termios before = modes_of(pty.slave);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::setpgid(0, 0);  // a job of its own, which the stop must not leave
      TerminalSession session(pty.slave, pty.slave, XTERM, true);
      if (!from_outside) session.suspend();
      for (;;) {
        // A signal can interrupt poll even with SA_RESTART, so a failed poll just goes round
        // again. The byte that the handler left in the pipe makes the next one return.
        pollfd p{session.resize_fd(), POLLIN, 0};
        if (::poll(&p, 1, -1) > 0 && session.take_resize()) {
          session.write("drawn anew");
          break;
        }
      }
      for (;;) ::pause();
    }
    const std::string enter = enter_sequence(XTERM, true);
    ASSERT_TRUE(pty.wait_for_output(enter, 5000));
    if (from_outside) ::kill(child, SIGTSTP);
    int status = 0;
    // WUNTRACED reports a stopped child as well as a dead one. The session gives the terminal back
    // before it stops, so the bytes and modes can be checked as soon as this returns.
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_TRUE(ends_with(pty.output(), leave_sequence(XTERM)));
    expect_same_modes(modes_of(pty.slave), before);

    const size_t stopped_at = pty.output().size();
    ::kill(child, SIGCONT);
    ASSERT_TRUE(pty.wait_for_output("drawn anew", 5000));
    // Equality checks the order too: the modes are entered again before the child draws, and it
    // draws once although suspend and SIGCONT may both have left a byte in the pipe.
    EXPECT_EQ(pty.output().substr(stopped_at), enter + "drawn anew");
    EXPECT_EQ(modes_of(pty.slave).c_lflag & (ECHO | ICANON | ISIG), 0u);
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
}

TEST(TerminalSession, TellsTheTerminalsSizeAndNotesAResize) {
  PtyPair pty(100, 30);
  TerminalSession session(pty.slave, pty.slave, XTERM, false);
  EXPECT_EQ(session.size().columns, 100);
  EXPECT_EQ(session.size().rows, 30);
  EXPECT_FALSE(session.take_resize());
  pty.resize(70, 20);
  ::raise(SIGWINCH);
  // raise returns after the handler has run, so the byte is already in the pipe; this call drains
  // it and the next finds nothing.
  EXPECT_TRUE(session.take_resize());
  EXPECT_FALSE(session.take_resize());
  EXPECT_EQ(session.size().columns, 70);
}

TEST(TerminalSession, NotATerminalIsRefused) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // tcgetattr fails on a pipe before the constructor installs a handler or writes a byte, so there
  // is nothing to undo.
  EXPECT_THROW(TerminalSession(fds[0], fds[1], XTERM, false), std::system_error);
  ::close(fds[0]);
  ::close(fds[1]);
}

// A process killed by a signal leaves the terminal as it found it, then dies of that signal:
// every signal whose default action ends a process, the real-time ones too.
TEST(TerminalSession, AnEndingSignalRestoresTheTerminalFirst) {
  for (int sig : devices::fatal_signals()) {
    PtyPair pty;
    const termios before = modes_of(pty.slave);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      TerminalSession session(pty.slave, pty.slave, XTERM, true);
      for (;;) ::pause();
    }
    ASSERT_TRUE(pty.wait_for_output(enter_sequence(XTERM, true), 5000)) << strsignal(sig);
    ::kill(child, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig);
    pty.wait_for_output(leave_sequence(XTERM), 1000);
    EXPECT_TRUE(ends_with(pty.output(), leave_sequence(XTERM))) << strsignal(sig);
    expect_same_modes(modes_of(pty.slave), before);
  }
}

}  // namespace
}  // namespace terminal
