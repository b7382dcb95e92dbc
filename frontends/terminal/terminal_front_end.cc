// SPDX-License-Identifier: MIT
#include "frontends/terminal/terminal_front_end.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>

#include "devices/locale_text.h"
#include "frontends/terminal/terminal_charset.h"

namespace terminal {

TerminalFrontEnd::TerminalFrontEnd() = default;
TerminalFrontEnd::~TerminalFrontEnd() = default;

std::optional<std::string> TerminalFrontEnd::prepare(const runtime::RuntimeConfig& config) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    return "standard input and standard output must be a terminal";
  std::string refusal;
  caps_ =
      terminal_capabilities(std::getenv("TERM"), refusal, std::getenv("TMUX"), std::getenv("STY"));
  if (!caps_) return refusal;
  // A terminal in a locale of another character set than UTF-8 gets its glyphs in that set.
  if (const std::optional<std::string> charset = devices::locale_charset(
          std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"))) {
    caps_->charset = *charset;
    use_glyphs(charset_glyphs(*charset, {caps_->acs_enter, caps_->acs_leave, caps_->acs_pairs}));
  }
  // GNU screen holds ESC while it reports the mouse: there only when asked for.
  mouse_ = config.mouse && (!caps_->gnu_screen || config.mouse_asked);
  wheel_ = config.wheel_turns_pages ? WheelTurns::pages : WheelTurns::lines;
  return std::nullopt;
}

std::optional<std::string> TerminalFrontEnd::begin(emu::Machine& machine) {
  try {
    session_ = std::make_unique<TerminalSession>(STDIN_FILENO, STDOUT_FILENO, *caps_, mouse_);
  } catch (const std::exception& e) {
    return std::string("cannot use the terminal: ") + e.what();
  }
  loop_ = std::make_unique<TerminalLoop>(machine, *session_, *caps_, wheel_);
  loop_->attach();
  return std::nullopt;
}

std::vector<std::string> TerminalFrontEnd::end(emu::Machine& machine, bool out_of_input) {
  machine.on_input_wanted = nullptr;
  loop_->wait_for_release();
  loop_.reset();
  session_->restore();
  session_.reset();
  // The terminal front end waits for input as long as there is a terminal to give it.
  if (out_of_input) return {"the terminal has gone away"};
  return {};
}

}  // namespace terminal
