// SPDX-License-Identifier: MIT
#include "frontends/terminal/terminal_modes.h"

#include "frontends/keys/key_decoder.h"

namespace terminal {

std::string enter_sequence(const TerminalCapabilities& caps, bool mouse) {
  std::string out = caps.enter_screen;
  out += "\x1b[?7l\x1b[?25l";
  if (mouse && caps.mouse) out += MOUSE_ON_SEQUENCE;
  if (caps.xterm_modes) {
    out += KEYBOARD_ON_SEQUENCE;
    out += KEYBOARD_QUERY;  // whether Alt comes in their forms, or as 8-bit meta
  }
  return out;
}

std::string leave_sequence(const TerminalCapabilities& caps, bool cursor_styled) {
  std::string out;
  if (caps.mouse) out += MOUSE_OFF_SEQUENCE;
  if (caps.xterm_modes) out += KEYBOARD_OFF_SEQUENCE;
  out += "\x1b[?1l\x1b>\x1b[0m";
  if (cursor_styled) out += caps.cursor_style_reset;
  out += "\x1b[?25h\x1b[?7h";
  // The renderer's scroll region, if it set one, back to the whole screen; setting it homes the
  // cursor, which is saved and restored around it (leaving tmux's alternate screen after a
  // resize lays the user's screen out by where the cursor is).
  if (caps.scroll_region)
    out +=
        "\x1b"
        "7\x1b[r\x1b"
        "8";
  // Without an alternate screen (or where it may be off, as in GNU screen), the program's screen
  // is cleared, the cursor at its top left: the shell's prompt comes at a line's start.
  if (caps.enter_screen.empty() || caps.gnu_screen) out += caps.clear_screen;
  out += caps.leave_screen;
  return out;
}

termios raw_mode(termios t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                      IXON | IXOFF);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

}  // namespace terminal
