// SPDX-License-Identifier: MIT
#include "frontends/terminal/terminal_modes.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

TEST(TerminalModes, LeavingUndoesEveryModeTheStartSets) {
  const TerminalCapabilities xterm;
  const std::string enter = enter_sequence(xterm, /*mouse=*/true);
  const std::string leave = leave_sequence(xterm);
  const struct {
    const char* what;
    const char* on;
    const char* off;
  } modes[] = {
      {"alternate screen", "\x1b[?1049h", "\x1b[?1049l"},
      {"autowrap", "\x1b[?7l", "\x1b[?7h"},
      {"cursor", "\x1b[?25l", "\x1b[?25h"},
      {"button-event tracking", "\x1b[?1002h", "\x1b[?1002l"},
      {"SGR mouse encoding", "\x1b[?1006h", "\x1b[?1006l"},
      {"kitty keyboard flags", "\x1b[>1u", "\x1b[<u"},
      {"modifyOtherKeys", "\x1b[>4;2m", "\x1b[>4m"},
  };
  for (const auto& mode : modes) {
    EXPECT_NE(enter.find(mode.on), std::string::npos) << mode.what << " not set";
    EXPECT_NE(leave.find(mode.off), std::string::npos) << mode.what << " not undone";
  }
  // Hovering must report nothing: no any-motion tracking, and it is off at the end all the same.
  EXPECT_EQ(enter.find("\x1b[?1003h"), std::string::npos);
  EXPECT_NE(leave.find("\x1b[?1003l"), std::string::npos);
  EXPECT_NE(leave.find("\x1b[?1000l"), std::string::npos);
  // kitty keeps its keyboard flags per screen: pushed on the alternate screen, popped before it
  // is left. The user's screen comes back last, with every mode undone.
  EXPECT_GT(enter.find("\x1b[>1u"), enter.find("\x1b[?1049h"));
  EXPECT_EQ(leave.size() - leave.rfind("\x1b[?1049l"), std::string("\x1b[?1049l").size());
  for (const char* also : {"\x1b[?1l", "\x1b>", "\x1b[0m"})
    EXPECT_NE(leave.find(also), std::string::npos) << also;
  // The cursor's style is the user's unless the program changed it; then terminfo's Se.
  EXPECT_EQ(leave.find(" q"), std::string::npos);
  TerminalCapabilities with_se = xterm;
  with_se.cursor_style_reset = "\x1b[2 q";
  EXPECT_NE(leave_sequence(with_se, /*cursor_styled=*/true).find("\x1b[2 q"), std::string::npos);
  EXPECT_EQ(leave_sequence(with_se, /*cursor_styled=*/false).find(" q"), std::string::npos);
  // The renderer's scroll region is not the shell's: the whole screen again, the cursor kept
  // where it was, before the user's screen comes back (a terminal without regions gets no such
  // code).
  EXPECT_LT(leave.find("\x1b"
                       "7\x1b[r\x1b"
                       "8"),
            leave.rfind("\x1b[?1049l"));
  TerminalCapabilities no_region = xterm;
  no_region.scroll_region = false;
  EXPECT_EQ(leave_sequence(no_region).find("\x1b[r"), std::string::npos);
  // Without the mouse, no reporting is switched on.
  EXPECT_EQ(enter_sequence(xterm, /*mouse=*/false).find("\x1b[?100"), std::string::npos);
}

// A terminal outside the xterm family (the Linux console) gets none of xterm's private modes,
// and, having no alternate screen, its screen cleared at the end.
TEST(TerminalModes, ATerminalWithoutXtermsModesGetsNoneOfThem) {
  TerminalCapabilities console;
  console.enter_screen = console.leave_screen = "";
  console.clear_screen = "\x1b[H\x1b[J";
  console.xterm_modes = console.mouse = false;
  const std::string enter = enter_sequence(console, /*mouse=*/true);
  const std::string leave = leave_sequence(console);
  EXPECT_EQ(enter, "\x1b[?7l\x1b[?25l");
  for (const std::string& bytes : {enter, leave}) {
    for (const char* absent : {"\x1b[?1049", "\x1b[?100", "u", "\x1b[>", " q"})
      EXPECT_EQ(bytes.find(absent), std::string::npos) << absent;
  }
  EXPECT_EQ(leave.substr(leave.size() - 6), "\x1b[H\x1b[J");
  EXPECT_NE(leave.find("\x1b[?25h\x1b[?7h"), std::string::npos);
}

TEST(TerminalModes, RawModePassesEveryByteAndKeepsTheRest) {
  termios original{};
  original.c_iflag = ICRNL | IXON | BRKINT | IUTF8;
  original.c_oflag = OPOST | ONLCR;
  original.c_lflag = ECHO | ICANON | ISIG | IEXTEN | ECHOE;
  original.c_cflag = CS7 | PARENB | CREAD;
  original.c_cc[VMIN] = 0;
  original.c_cc[VINTR] = 3;
  const termios raw = raw_mode(original);
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON | BRKINT), 0u);
  EXPECT_NE(raw.c_iflag & IUTF8, 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(raw.c_cflag & PARENB, 0u);
  EXPECT_NE(raw.c_cflag & CREAD, 0u);
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
  EXPECT_EQ(raw.c_cc[VINTR], 3);
}

}  // namespace
}  // namespace terminal
