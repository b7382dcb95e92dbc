// SPDX-License-Identifier: MIT
#include "tests/windows/wine_pane.h"

#include "cp437/cp437.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace wine {
namespace {

namespace fs = std::filesystem;
// Lies outside the colour numbers, so it cannot be mistaken for one; seen() turns it into a real
// number only when it writes a glyph.
constexpr int DEFAULT_COLOUR = -1;

// The colour numbers of an SGR parameter list, applied to fg and bg.
void apply_sgr(const std::string& params, int& fg, int& bg) {
  std::vector<int> numbers;
  size_t pos = 0;
  // The bound is <= so that an empty list still gives one part. An empty part counts as 0, so ""
  // is a reset, and "1;" gives 1 and 0.
  while (pos <= params.size()) {
    const size_t end = params.find(';', pos);
    const std::string part = params.substr(pos, end == std::string::npos ? end : end - pos);
    numbers.push_back(part.empty() ? 0 : std::stoi(part));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  for (size_t i = 0; i < numbers.size(); ++i) {
    const int n = numbers[i];
    if (n == 0) {
      fg = bg = DEFAULT_COLOUR;
    } else if (n >= 30 && n <= 37) {
      fg = n - 30;
    } else if (n >= 90 && n <= 97) {
      fg = n - 90 + 8;
    } else if (n == 39) {
      fg = DEFAULT_COLOUR;
    } else if (n >= 40 && n <= 47) {
      bg = n - 40;
    } else if (n >= 100 && n <= 107) {
      bg = n - 100 + 8;
    } else if (n == 49) {
      bg = DEFAULT_COLOUR;
    } else if ((n == 38 || n == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5) {
      (n == 38 ? fg : bg) = numbers[i + 2];
      // Skips the 5 and the colour number, which would otherwise be read as codes of their own: in
      // "38;5;31" the 31 would set the foreground to 1.
      i += 2;
    }
  }
}

}  // namespace

std::string unusable() {
  return scratch::read_file(fs::path(std::string(LESOMATIK_WINE_PREFIX) + ".unusable"));
}

std::string environment(const std::map<std::string, std::string>& vars) {
  // No X display, no printer (a CUPS server that is not there), the run's prefix.
  // The pane's shell outlives a Ctrl-C, to note the program's exit status.
  std::string lines =
      "trap : INT\nexport WINEPREFIX=" + scratch::shell_quoted(LESOMATIK_WINE_PREFIX) +
      " WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' DISPLAY="
      " CUPS_SERVER=/nonexistent/cups.sock\n";
  // These follow the fixed exports, so an entry with the same name wins. Only the values are
  // quoted; a name must be a valid shell name.
  for (const auto& [name, value] : vars)
    lines += "export " + name + "=" + scratch::shell_quoted(value) + "\n";
  return lines;
}

WinePane::WinePane(const fs::path& dir, const std::string& program,
                   const std::map<std::string, std::string>& vars, const std::string& size,
                   bool probed)
    : scratch::ProgramPane(
          dir,
          scratch::shell_quoted(LESOMATIK_WINE64) + " " +
              (probed ? scratch::shell_quoted(LESOMATIK_CONSOLE_PROBE) + " probe.txt "
                      : std::string()) +
              scratch::shell_quoted(program),
          // Another size: the program starts once the pane has it.
          environment(vars) + (size == "80x25" ? "" : "while [ ! -f go ]; do sleep 0.05; done\n")),
      dir_(dir) {
  // The resize comes before the file "go" is written, because the pane's shell polls for that file
  // before it starts the program. "60x20" is split into 60 and 20.
  if (size != "80x25") {
    const size_t x = size.find('x');
    resize(std::stoi(size.substr(0, x)), std::stoi(size.substr(x + 1)));
    scratch::write_file(dir / "go", "");
  }
}

std::string WinePane::probe_report() const { return scratch::read_file(dir_ / "probe.txt"); }

// Walks the styled screen once, carrying the current colours from glyph to glyph and across line
// ends, since only an SGR sequence changes them. After "\x1b[94;41m" an A becomes "[A 12/1]".
std::vector<std::string> seen(const scratch::TmuxSession& pane) {
  const std::string styled = pane.screen_with_styles_and_blanks();
  std::vector<std::string> rows(1);
  int fg = DEFAULT_COLOUR, bg = DEFAULT_COLOUR;
  size_t pos = 0;
  while (pos < styled.size()) {
    if (styled[pos] == '\x1b' && pos + 1 < styled.size() && styled[pos + 1] == '[') {
      // The letter found ends the sequence. Sequences ending in anything but m are skipped without
      // effect, and one cut off at the end of the text stops the reading.
      const size_t end = styled.find_first_of("ABCDEFGHJKSTfmhl", pos + 2);
      if (end == std::string::npos) break;
      if (styled[end] == 'm') apply_sgr(styled.substr(pos + 2, end - pos - 2), fg, bg);
      pos = end + 1;
      continue;
    }
    if (styled[pos] == '\n') {
      rows.emplace_back();
      ++pos;
      continue;
    }
    const cp437::Utf8Char c = cp437::decode_utf8(styled, pos);
    const std::string glyph = styled.substr(pos, c.length);
    pos += c.length;
    // The console's grey on black comes as the terminal's own colours.
    const int shown_fg = fg == DEFAULT_COLOUR ? 7 : fg, shown_bg = bg == DEFAULT_COLOUR ? 0 : bg;
    rows.back() += glyph == " " ? " "
                                : "[" + glyph + " " + std::to_string(shown_fg) + "/" +
                                      std::to_string(shown_bg) + "]";
  }
  // In a row of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // row is erased.
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

std::string text(const scratch::TmuxSession& pane) { return pane.screen(); }

}  // namespace wine
