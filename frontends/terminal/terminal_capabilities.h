// What the user's terminal can do, as its terminfo entry says: read once at start-up, before
// anything is written, and handed as one plain record to the terminal session and the renderer.
#pragma once

#include <optional>
#include <string>

namespace terminal {

// The defaults are those of an xterm-compatible terminal (xterm, the VTE terminals, Konsole,
// kitty, tmux, screen), which is also what a terminal is taken for when this machine has no
// terminfo entry for it.
struct TerminalCapabilities {
  // The alternate screen (terminfo smcup and rmcup), which keeps the user's screen. Empty where
  // the terminal has none (the Linux console): the program's screen is cleared at the end.
  std::string enter_screen = "\x1b[?1049h";
  std::string leave_screen = "\x1b[?1049l";
  // Clears the screen and homes the cursor (terminfo clear); used at the end without an
  // alternate screen.
  std::string clear_screen = "\x1b[H\x1b[2J";
  // xterm's private modes: mouse reporting (button-event tracking, SGR reports), the kitty
  // keyboard protocol and modifyOtherKeys, the cursor's shape (DECSCUSR).
  bool xterm_modes = true;
  // The terminal reports the mouse (terminfo kmous), in xterm's way where xterm_modes.
  bool mouse = true;
  // 16 colours (SGR 90-97 and 100-107, terminfo colors 16 or more). With 8, a bright foreground
  // is the colour in bold and a background has the eight dark colours only.
  bool bright_colours = true;
  // Erasing fills with the current background colour (xterm's bce), so a blank end of a row
  // can be erased rather than written.
  bool erase_in_background = true;
  bool operator==(const TerminalCapabilities&) const = default;
};

// The capabilities of the terminal named term (the value of TERM; null when unset), from the
// terminfo database where this system keeps it ($TERMINFO, ~/.terminfo, $TERMINFO_DIRS, then
// /etc/terminfo, /lib/terminfo, /usr/share/terminfo). Nothing when the program cannot run
// there, with refusal saying why in one line: TERM unset or empty, or a terminal that cannot
// place its cursor (dumb, an entry without cup, or cup in a form other than ECMA-48's). A name
// the database lacks is taken as xterm-compatible.
std::optional<TerminalCapabilities> terminal_capabilities(const char* term, std::string& refusal);

}  // namespace terminal
