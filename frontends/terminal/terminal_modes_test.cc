#include "frontends/terminal/terminal_modes.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

TEST(TerminalModes, RestoreUndoesEveryModeTheProgramSets) {
  const std::string restore(RESTORE_SEQUENCE);
  const struct {
    const char* what;
    const char* bytes;
  } parts[] = {
      {"SGR mouse encoding off", "\x1b[?1006l"},
      {"any-motion tracking off", "\x1b[?1003l"},
      {"button tracking off", "\x1b[?1002l"},
      {"press tracking off", "\x1b[?1000l"},
      {"cursor keys normal", "\x1b[?1l"},
      {"keypad mode off", "\x1b>"},
      {"colours plain", "\x1b[0m"},
      {"cursor shape reset", "\x1b[0 q"},
      {"cursor visible", "\x1b[?25h"},
      {"autowrap on", "\x1b[?7h"},
      {"alternate screen left", "\x1b[?1049l"},
  };
  size_t last = 0;
  for (const auto& part : parts) {
    const size_t at = restore.find(part.bytes);
    ASSERT_NE(at, std::string::npos) << part.what;
    EXPECT_GE(at, last) << part.what << " out of order";
    last = at;
  }
  // The screen is left last, so that the user's screen comes back with the modes undone.
  EXPECT_EQ(restore.size() - last, std::string("\x1b[?1049l").size());
  // What the start turns on, the restore turns off.
  EXPECT_NE(std::string(ENTER_SEQUENCE).find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(std::string(ENTER_SEQUENCE).find("\x1b[?7l"), std::string::npos);
  EXPECT_EQ(MOUSE_ON_SEQUENCE, "\x1b[?1003h\x1b[?1006h");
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
