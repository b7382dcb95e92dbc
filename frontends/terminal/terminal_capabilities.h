// SPDX-License-Identifier: MIT
// What the user's terminal can do, as its terminfo entry says: read once at start-up, before
// anything is written, and handed as one plain record to the terminal session and the renderer.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>

namespace terminal {

// Which characters the terminal repeats by REP: none, those of one byte in UTF-8 (tmux 3.3
// repeats no other), or any.
enum class Repeat : uint8_t { none, ascii, any };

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
  // The user's cursor style back (terminfo Se; DECSCUSR 0, the terminal's own, where there is no
  // entry). Empty where the entry has none: the cursor's shape is then never changed.
  std::string cursor_style_reset = "\x1b[0 q";
  // GNU screen is the terminal (STY set, tmux not the nearer one). With mouse reporting on it
  // holds a lone ESC until the next key arrives (4.9), so the mouse is off there unless asked
  // for; and its alternate screen is off unless configured, so the end clears the screen too.
  bool gnu_screen = false;
  // The alternate character set (terminfo smacs, rmacs, acsc), for line and block glyphs on a
  // terminal whose character set lacks them. Empty where the entry has none.
  std::string acs_enter = "\x1b(0", acs_leave = "\x1b(B";
  std::string acs_pairs = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  // The locale's character set where it is not UTF-8 (terminal_charset.h); empty: UTF-8.
  std::string charset;
  // The terminal reports the mouse (terminfo kmous), in xterm's way where xterm_modes.
  bool mouse = true;
  // 16 colours (SGR 90-97 and 100-107, terminfo colors 16 or more). With 8, a bright foreground
  // is the colour in bold and a background has the eight dark colours only.
  bool bright_colours = true;
  // Erasing (a row's end, a run of cells, the screen, the rows a scroll brings in) fills with
  // the current background colour (bce), so blanks can be erased rather than written.
  bool erase_in_background = true;
  // ECH: erases a number of cells from the cursor on, which stays (terminfo ech).
  bool erase_cells = true;
  // A scroll region (DECSTBM, terminfo csr), scrolled by line feed at its bottom and reverse
  // index at its top (ind, ri) or by a count at once (SU and SD: indn and rin, scroll_by_count).
  bool scroll_region = true;
  bool scroll_by_count = true;
  // Lines inserted and deleted at the cursor's row, the rows below moving (IL and DL: il, dl).
  bool insert_delete_lines = true;
  // Tab stops every 8 columns from the first (terminfo it#8, with ht a TAB): the terminal's
  // own when it starts, which is what full-screen programs rely on.
  bool tab_stops = true;
  // The cursor to a column or a row of its own (CHA and VPA: terminfo hpa and vpa).
  bool column_address = true;
  bool row_address = true;
  // REP repeats the character just written (terminfo rep): a run of one character costs the
  // character and a count. None by default: many terminals taken for xterm lack it.
  Repeat repeat = Repeat::none;
  // A glyph of more than one character's bytes (one of the alternate character set, between its
  // switches) is never repeated: REP would repeat it in the set switched back to.
  // Whether REP repeats this glyph (its bytes as written): graphic characters only, no control
  // (a glyph of another character set may switch sets around it), ASCII alone where so.
  bool repeats(std::string_view glyph) const {
    if (repeat == Repeat::none || glyph.empty()) return false;
    for (const char b : glyph) {
      const auto byte = static_cast<unsigned char>(b);
      if (byte < 0x20 || byte == 0x7F || (repeat == Repeat::ascii && byte > 0x7F)) return false;
    }
    return repeat == Repeat::any || glyph.size() == 1;
  }
  bool operator==(const TerminalCapabilities&) const = default;
};

// The capabilities of the terminal named term (the value of TERM; null when unset), from the
// terminfo database where this system keeps it ($TERMINFO, ~/.terminfo, $TERMINFO_DIRS, then
// /etc/terminfo, /lib/terminfo, /usr/share/terminfo). Nothing when the program cannot run
// there, with refusal saying why in one line: TERM unset or empty, or a terminal that cannot
// place its cursor (dumb, an entry without cup, or cup in a form other than ECMA-48's). A name
// the database lacks is taken as xterm-compatible. A capability counts only in the ECMA-48 form
// the renderer writes. tmux (the value of TMUX, null when unset, and the value of STY, GNU
// screen's, tell whether the program runs inside it) erases in the background colour and has
// ECH and REP (of ASCII characters alone), which the entries it names itself by (tmux, and
// screen's) do not say.
std::optional<TerminalCapabilities> terminal_capabilities(const char* term, std::string& refusal,
                                                          const char* tmux = nullptr,
                                                          const char* sty = nullptr);

}  // namespace terminal
