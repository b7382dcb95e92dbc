// SPDX-License-Identifier: MIT
// The terminal modes a program runs in, and the exact way back to the user's terminal.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

#include "frontends/terminal/terminal_capabilities.h"

namespace terminal {

// Button-event tracking in SGR encoding: presses, releases, the wheel, and motion only while a
// button is held, so that a pointer merely passing over the window reports nothing.
constexpr std::string_view MOUSE_ON_SEQUENCE = "\x1b[?1002h\x1b[?1006h";

// Every reporting mode a terminal may have been left in, off.
constexpr std::string_view MOUSE_OFF_SEQUENCE = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";

// The kitty keyboard protocol's disambiguate flag pushed (ESC and every key with Ctrl or Alt as
// CSI code;modifiers u), and xterm's modifyOtherKeys mode 2 (CSI 27;modifiers;code ~): Alt-P and
// Alt-D reach the program on terminals that would otherwise send them as 8-bit characters or
// not at all. Terminals that know neither ignore both.
constexpr std::string_view KEYBOARD_ON_SEQUENCE = "\x1b[>1u\x1b[>4;2m";
constexpr std::string_view KEYBOARD_OFF_SEQUENCE = "\x1b[<u\x1b[>4m";

// What the start writes: the alternate screen (the user's screen is kept), autowrap off (a cell
// in the last column must not scroll), the cursor hidden until the PC shows it, then mouse
// reporting (when mouse) and the keyboard modes, which kitty keeps per screen.
std::string enter_sequence(const TerminalCapabilities& caps, bool mouse);

// The way back: mouse reporting and the keyboard modes off, cursor and keypad keys in normal
// mode, plain colours, the cursor visible (and its style reset, where the program has changed
// it: cursor_styled), autowrap on, the whole screen as the scroll region, and the user's screen
// back (or, without an alternate screen, the program's screen cleared).
std::string leave_sequence(const TerminalCapabilities& caps, bool cursor_styled = false);

// The original modes made raw: bytes as typed (Ctrl-C, Ctrl-S and Ctrl-Z included), no echo,
// no translation of CR or output, one byte at a time.
termios raw_mode(termios original);

}  // namespace terminal
