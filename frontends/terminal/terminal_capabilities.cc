// SPDX-License-Identifier: MIT
#include "frontends/terminal/terminal_capabilities.h"

#include <string_view>

#include "frontends/terminal/control_sequences.h"

// The terminfo library's header defines a macro for every capability name (columns, lines,
// clear_screen, ...): it is included here only, last, the one name this file uses itself is
// undefined again, and the capabilities are asked for by their short names.
#include <term.h>
#undef clear_screen
#undef column_address
#undef row_address

namespace terminal {
namespace {

// A capability's string, without the delays ($<5>) that only tputs would act on; nothing when
// the entry lacks it.
std::optional<std::string> string_capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
  std::string out;
  for (std::string_view rest(value); !rest.empty();) {
    if (rest.substr(0, 2) == "$<") {
      const size_t end = rest.find('>');
      if (end != std::string_view::npos) {
        rest.remove_prefix(end + 1);
        continue;
      }
    }
    out += rest.front();
    rest.remove_prefix(1);
  }
  return out;
}

// The parameters the forms are tried with, and what the renderer writes for them.
constexpr int FIRST = 4, SECOND = 9;

std::string built(void (*build)(std::string&, int, int), int a, int b) {
  std::string out;
  build(out, a, b);
  return out;
}
std::string counted(char final) { return sequences::counted(FIRST, final); }
std::string address(char final) {
  std::string out;
  sequences::append_address(out, FIRST, final);
  return out;
}

bool cup_is_ecma48(const std::string& cup) {
  const char* moved = tiparm(cup.c_str(), FIRST, SECOND);
  return moved != nullptr &&
         std::string_view(moved) == built(sequences::append_position, FIRST, SECOND);
}

// Whether the entry has the capability in the form the renderer writes: with the parameters
// FIRST and SECOND (as many as it takes), it gives `expected`.
bool has_form(const char* name, std::string_view expected, int params = 0) {
  const std::optional<std::string> value = string_capability(name);
  if (!value) return false;
  if (params == 0) return *value == expected;
  const char* given =
      params == 1 ? tiparm(value->c_str(), FIRST) : tiparm(value->c_str(), FIRST, SECOND);
  return given != nullptr && std::string_view(given) == expected;
}

// rep takes the character and the number of cells in all: the character written once, then
// REP for the others.
bool has_repeat() {
  const std::optional<std::string> value = string_capability("rep");
  if (!value) return false;
  const char* given = tiparm(value->c_str(), 'x', SECOND);
  // Appended rather than "x" + ...: that operator+ makes gcc 12 at -O3 warn of an overlapping
  // memcpy in the string's own code (-Wrestrict, a false positive).
  std::string expected = "x";
  expected += sequences::counted(SECOND - 1, sequences::REP);
  return given != nullptr && std::string_view(given) == expected;
}

// tmux, known by its variable and the names it gives its terminals (tmux-256color, or screen's
// when it is told to); when GNU screen runs too (STY set), screen may be the inner one, which
// erases in the terminal's default colours.
bool inside_tmux(std::string_view term, const char* tmux, const char* sty) {
  if (tmux == nullptr || *tmux == '\0') return false;
  if (term.substr(0, 4) == "tmux") return true;
  return term.substr(0, 6) == "screen" && (sty == nullptr || *sty == '\0');
}

// GNU screen, known by its variable, when tmux is not the nearer of the two.
bool inside_screen(std::string_view term, const char* tmux, const char* sty) {
  return sty != nullptr && *sty != '\0' && !inside_tmux(term, tmux, sty);
}

std::string cannot_place_cursor(std::string_view term) {
  return "the terminal (TERM=" + std::string(term) +
         ") cannot place its cursor; this program needs one that can, such as xterm";
}

}  // namespace

std::optional<TerminalCapabilities> terminal_capabilities(const char* term, std::string& refusal,
                                                          const char* tmux, const char* sty) {
  if (term == nullptr || *term == '\0') {
    refusal =
        "TERM is not set; this program needs a terminal that can place its cursor, such as xterm";
    return std::nullopt;
  }
  int found = 0;
  if (setupterm(term, -1, &found) != 0 && found == 1) {
    // The entry is there and says hc: setupterm itself refuses a terminal that prints on
    // paper, with the answer 1 that would otherwise mean found (and keeps the entry it read).
    if (cur_term != nullptr) del_curterm(cur_term);
    refusal = cannot_place_cursor(term);
    return std::nullopt;
  }
  if (found != 1) {
    // No entry here (common over ssh, for xterm-kitty say), or no database at all: the
    // terminal is taken as xterm-compatible, except the one name that says it is not.
    if (std::string_view(term) == "dumb") {
      refusal = cannot_place_cursor(term);
      return std::nullopt;
    }
    TerminalCapabilities caps;
    caps.gnu_screen = inside_screen(term, tmux, sty);
    return caps;
  }

  TerminalCapabilities caps;
  const std::optional<std::string> cup = string_capability("cup");
  const bool prints_on_paper = tigetflag("hc") == 1;
  const std::optional<std::string> smcup = string_capability("smcup");
  const std::optional<std::string> rmcup = string_capability("rmcup");
  const std::optional<std::string> clear = string_capability("clear");
  const int colours = tigetnum("colors");
  const std::optional<std::string> cursor_style_reset = string_capability("Se");
  const std::optional<std::string> smacs = string_capability("smacs");
  const std::optional<std::string> rmacs = string_capability("rmacs");
  const std::optional<std::string> acsc = string_capability("acsc");
  const bool kmous = string_capability("kmous").has_value();
  const bool ecma48 = cup && cup_is_ecma48(*cup);
  caps.erase_in_background = tigetflag("bce") == 1;
  caps.erase_cells = has_form("ech", counted(sequences::ECH), 1);
  const bool region = has_form("csr", built(sequences::append_region, FIRST, SECOND), 2);
  caps.scroll_by_count =
      has_form("indn", counted(sequences::SU), 1) && has_form("rin", counted(sequences::SD), 1);
  // A line feed, or IND (ESC D), scrolls at the region's bottom; the renderer writes the LF.
  caps.scroll_region =
      region && (caps.scroll_by_count || ((has_form("ind", "\n") || has_form("ind",
                                                                             "\x1b"
                                                                             "D")) &&
                                          has_form("ri", sequences::REVERSE_INDEX)));
  caps.scroll_by_count = caps.scroll_region && caps.scroll_by_count;
  caps.insert_delete_lines =
      has_form("il", counted(sequences::IL), 1) && has_form("dl", counted(sequences::DL), 1);
  caps.tab_stops = tigetnum("it") == 8 && has_form("ht", "\t");
  caps.column_address = has_form("hpa", address(sequences::CHA), 1);
  caps.row_address = has_form("vpa", address(sequences::VPA), 1);
  caps.repeat = has_repeat() ? Repeat::any : Repeat::none;
  del_curterm(cur_term);

  if (!cup || prints_on_paper) {
    refusal = cannot_place_cursor(term);
    return std::nullopt;
  }
  if (!ecma48) {
    refusal = "the terminal (TERM=" + std::string(term) +
              ") does not take ANSI (ECMA-48) control sequences; this program needs one that does, "
              "such as xterm";
    return std::nullopt;
  }
  caps.enter_screen = smcup && rmcup ? *smcup : std::string();
  caps.leave_screen = smcup && rmcup ? *rmcup : std::string();
  if (clear) caps.clear_screen = *clear;
  // terminfo names no capability for xterm's mouse tracking or keyboard modes; the xterm family
  // is told by its alternate screen, a private mode of xterm's (?1049, ?1047 or ?47).
  caps.xterm_modes = caps.enter_screen.find("\x1b[?") != std::string::npos;
  caps.mouse = kmous && caps.xterm_modes;
  caps.cursor_style_reset = caps.xterm_modes && cursor_style_reset ? *cursor_style_reset : "";
  const bool acs = smacs && rmacs && acsc;
  caps.acs_enter = acs ? *smacs : "";
  caps.acs_leave = acs ? *rmacs : "";
  caps.acs_pairs = acs ? *acsc : "";
  caps.bright_colours = colours >= 16;
  // tmux's entries come from GNU screen's, which erases in the default colours and lacks ECH;
  // tmux itself erases in the current background and has ECH.
  if (inside_tmux(term, tmux, sty)) caps.erase_in_background = caps.erase_cells = true;
  // tmux repeats (REP) a character of one byte, and no other, whatever the entry says; GNU
  // screen started inside tmux (TMUX inherited) does not repeat at all.
  if (tmux != nullptr && *tmux != '\0' && !inside_screen(term, tmux, sty))
    caps.repeat = Repeat::ascii;
  caps.gnu_screen = inside_screen(term, tmux, sty);
  return caps;
}

}  // namespace terminal
