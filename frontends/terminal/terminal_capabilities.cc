#include "frontends/terminal/terminal_capabilities.h"

#include <string_view>

// The terminfo library's header defines a macro for every capability name (columns, lines,
// clear_screen, ...): it is included here only, last, the one name this file uses itself is
// undefined again, and the capabilities are asked for by their short names.
#include <term.h>
#undef clear_screen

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

bool cup_is_ecma48(const std::string& cup) {
  const char* moved = tiparm(cup.c_str(), 4, 9);
  return moved != nullptr && std::string_view(moved) == "\x1b[5;10H";
}

std::string cannot_place_cursor(std::string_view term) {
  return "the terminal (TERM=" + std::string(term) +
         ") cannot place its cursor; this program needs one that can, such as xterm";
}

}  // namespace

std::optional<TerminalCapabilities> terminal_capabilities(const char* term, std::string& refusal) {
  if (term == nullptr || *term == '\0') {
    refusal =
        "TERM is not set; this program needs a terminal that can place its cursor, such as xterm";
    return std::nullopt;
  }
  int found = 0;
  if (setupterm(term, -1, &found) != 0 || found != 1) {
    // No entry here (common over ssh, for xterm-kitty say), or no database at all: the
    // terminal is taken as xterm-compatible, except the one name that says it is not.
    if (std::string_view(term) == "dumb") {
      refusal = cannot_place_cursor(term);
      return std::nullopt;
    }
    return TerminalCapabilities{};
  }

  TerminalCapabilities caps;
  const std::optional<std::string> cup = string_capability("cup");
  const bool prints_on_paper = tigetflag("hc") == 1;
  const std::optional<std::string> smcup = string_capability("smcup");
  const std::optional<std::string> rmcup = string_capability("rmcup");
  const std::optional<std::string> clear = string_capability("clear");
  const int colours = tigetnum("colors");
  const bool kmous = string_capability("kmous").has_value();
  const bool ecma48 = cup && cup_is_ecma48(*cup);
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
  caps.bright_colours = colours >= 16;
  return caps;
}

}  // namespace terminal
