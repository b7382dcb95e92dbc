// The terminal modes a program runs in, and the exact way back to the user's terminal.
#pragma once

#include <termios.h>

#include <string_view>

namespace terminal {

// Alternate screen (the user's screen is kept), autowrap off (a cell in column 80 must not
// scroll), cursor hidden until the PC shows it.
constexpr std::string_view ENTER_SEQUENCE = "\x1b[?1049h\x1b[?7l\x1b[?25l";

// Any-motion tracking in SGR encoding: every press, release and cell of motion, in any size.
constexpr std::string_view MOUSE_ON_SEQUENCE = "\x1b[?1003h\x1b[?1006h";

// Every reporting mode a terminal may have been left in, off.
constexpr std::string_view MOUSE_OFF_SEQUENCE = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";

// Primary device attributes: the answer shows that the terminal has taken all that came before.
constexpr std::string_view DEVICE_ATTRIBUTES_QUERY = "\x1b[c";

// Mouse off, cursor and keypad keys in normal mode, plain colours, cursor shape reset and
// visible, autowrap on, and the user's screen back.
constexpr std::string_view RESTORE_SEQUENCE =
    "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l"
    "\x1b[?1l\x1b>"
    "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h"
    "\x1b[?1049l";

// The original modes made raw: bytes as typed (Ctrl-C, Ctrl-S and Ctrl-Z included), no echo,
// no translation of CR or output, one byte at a time.
termios raw_mode(termios original);

}  // namespace terminal
