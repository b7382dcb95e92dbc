#include "frontends/terminal/terminal_session.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>

#include "frontends/terminal/pty_pair.h"
#include "frontends/terminal/terminal_modes.h"

namespace terminal {
namespace {

termios modes_of(int fd) {
  termios t{};
  EXPECT_EQ(::tcgetattr(fd, &t), 0);
  return t;
}

void expect_same_modes(const termios& a, const termios& b) {
  EXPECT_EQ(a.c_iflag, b.c_iflag);
  EXPECT_EQ(a.c_oflag, b.c_oflag);
  EXPECT_EQ(a.c_cflag, b.c_cflag);
  EXPECT_EQ(a.c_lflag, b.c_lflag);
  for (int i = 0; i < NCCS; ++i) EXPECT_EQ(a.c_cc[i], b.c_cc[i]) << "c_cc[" << i << "]";
}

bool ends_with(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(TerminalSession, RawWhileItRunsAndExactlyAsBeforeAfterwards) {
  PtyPair pty;
  const termios before = modes_of(pty.slave);
  {
    TerminalSession session(pty.slave, pty.slave, /*mouse=*/true);
    const termios raw = modes_of(pty.slave);
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u);
    ASSERT_TRUE(
        pty.wait_for_output(std::string(ENTER_SEQUENCE) + std::string(MOUSE_ON_SEQUENCE), 1000));

    // A report still on its way when mouse reporting goes off, then the terminal's answer to
    // the device attributes query: neither may reach the shell.
    pty.type("\x1b[<35;3;3M\x1b[?62;22c");
    session.restore();
    const std::string out = pty.output();
    EXPECT_NE(out.find(std::string(MOUSE_OFF_SEQUENCE) + std::string(DEVICE_ATTRIBUTES_QUERY)),
              std::string::npos);
    EXPECT_TRUE(ends_with(out, RESTORE_SEQUENCE));
    expect_same_modes(modes_of(pty.slave), before);
  }
  // The destructor after restore changes nothing more.
  EXPECT_TRUE(ends_with(pty.output(), RESTORE_SEQUENCE));
  int waiting = -1;
  ASSERT_EQ(::ioctl(pty.slave, FIONREAD, &waiting), 0);
  EXPECT_EQ(waiting, 0) << "input left for the shell";
}

TEST(TerminalSession, WithoutTheMouseNoReportingIsSwitchedOn) {
  PtyPair pty;
  TerminalSession session(pty.slave, pty.slave, /*mouse=*/false);
  session.restore();
  const std::string out = pty.output();
  EXPECT_EQ(out.find(MOUSE_ON_SEQUENCE), std::string::npos);
  EXPECT_EQ(out, std::string(ENTER_SEQUENCE) +
                     std::string(RESTORE_SEQUENCE));  // reporting off all the same
}

TEST(TerminalSession, TellsTheTerminalsSizeAndNotesAResize) {
  PtyPair pty(100, 30);
  TerminalSession session(pty.slave, pty.slave, false);
  EXPECT_EQ(session.size().columns, 100);
  EXPECT_EQ(session.size().rows, 30);
  EXPECT_FALSE(session.take_resize());
  pty.resize(70, 20);
  ::raise(SIGWINCH);
  EXPECT_TRUE(session.take_resize());
  EXPECT_FALSE(session.take_resize());
  EXPECT_EQ(session.size().columns, 70);
}

TEST(TerminalSession, NotATerminalIsRefused) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  EXPECT_THROW(TerminalSession(fds[0], fds[1], false), std::system_error);
  ::close(fds[0]);
  ::close(fds[1]);
}

// A process killed by a signal leaves the terminal as it found it, then dies of that signal.
TEST(TerminalSession, AnEndingSignalRestoresTheTerminalFirst) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    PtyPair pty;
    const termios before = modes_of(pty.slave);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      TerminalSession session(pty.slave, pty.slave, true);
      for (;;) ::pause();
    }
    ASSERT_TRUE(pty.wait_for_output(MOUSE_ON_SEQUENCE, 5000)) << strsignal(sig);
    ::kill(child, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig);
    pty.wait_for_output(RESTORE_SEQUENCE, 1000);
    EXPECT_TRUE(ends_with(pty.output(), RESTORE_SEQUENCE)) << strsignal(sig);
    expect_same_modes(modes_of(pty.slave), before);
  }
}

}  // namespace
}  // namespace terminal
