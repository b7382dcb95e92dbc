// SPDX-License-Identifier: MIT
#include "frontends/terminal/screen_view.h"

#include <string_view>
#include <vector>

#include "cp437/cp437.h"

namespace terminal {
namespace {

// Works out which rows of the 80x25 page a terminal shows and where they stand, and builds the
// notice that takes the page's place when the terminal is too small. view_for is plain arithmetic
// on the sizes. size_notice takes rows already wrapped and cut from size_notice_lines and sets
// each in place through append_cup, which turns 0-based positions into the 1-based ones of the
// control sequence. No state is kept between calls, and the notice is returned as a string for the
// caller to write.
void append_cup(std::string& out, int row, int column) {
  out += "\x1b[";
  out += std::to_string(row + 1);
  out += ';';
  out += std::to_string(column + 1);
  out += 'H';
}

// Words of text laid out in lines of at most width columns (a longer word is cut).
std::vector<std::u32string> wrap(std::u32string_view text, int width) {
  std::vector<std::u32string> lines;
  std::u32string line;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(U' ', pos);
    if (end == std::u32string_view::npos) end = text.size();
    std::u32string word(text.substr(pos, end - pos));
    pos = end + 1;
    // width must be at least 1, or erase would take nothing off and the loop would not end. With
    // width 3, a word of 7 gives two lines of 3, and its last character goes on below as an
    // ordinary word.
    while (static_cast<int>(word.size()) > width) {
      if (!line.empty()) lines.push_back(std::move(line)), line.clear();
      lines.push_back(word.substr(0, static_cast<size_t>(width)));
      word.erase(0, static_cast<size_t>(width));
    }
    // The 1 is the space between: at width 10, a line of 5 still takes a word of 4, but not one of
    // 5.
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(std::move(line));
      // A moved-from string has no promised content, so it is emptied before it is used again.
      line.clear();
    }
    if (!line.empty()) line += U' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::u32string widen(std::string_view ascii) { return std::u32string(ascii.begin(), ascii.end()); }

}  // namespace

std::optional<View> view_for(TerminalSize size, bool cursor_in_last_row, bool lower_rows) {
  if (size.columns < COLUMNS || size.rows < LEAST_ROWS) return std::nullopt;
  View view;
  if (size.rows < ROWS) {
    view.rows = size.rows;
    // The rows cut off: those below while reading, those above for the last rows.
    const int cut = ROWS - size.rows;
    view.first_row = cursor_in_last_row ? cut : lower_rows ? 1 : 0;
  }
  // An odd spare row or column falls below or to the right: 81 columns give left 0, with the right
  // edge not reached.
  view.top = (size.rows - view.rows) / 2;
  view.left = (size.columns - COLUMNS) / 2;
  view.to_right_edge = view.left + COLUMNS == size.columns;
  view.to_bottom_edge = view.top + view.rows == size.rows;
  return view;
}

std::vector<std::u32string> size_notice_lines(int columns, int rows) {
  const std::string now = std::to_string(columns) + "x" + std::to_string(rows);
  const std::u32string paragraphs[] = {
      U"Das Fenster ist zu klein: mindestens 80x23 Zeichen n\u00F6tig, jetzt " + widen(now) +
          U". Bitte vergr\u00F6\u00DFern (in tmux schafft \u00BBtmux set status off\u00AB eine "
          U"Zeile); ESC oder die rechte Maustaste beendet das Programm.",
      U"The terminal is too small: at least 80x23 needed, now " + widen(now) +
          U". Please enlarge it (in tmux, \"tmux set status off\" frees a row); ESC "
          U"or the right mouse button ends the program.",
  };
  std::vector<std::u32string> lines;
  const int width = columns > 0 ? columns : 1;
  for (const auto& paragraph : paragraphs) {
    if (!lines.empty()) lines.emplace_back();  // a blank line between the languages
    for (auto& line : wrap(paragraph, width)) lines.push_back(std::move(line));
  }
  // Rows are lost from the end, so the second language goes first; a negative rows gives no lines.
  if (static_cast<int>(lines.size()) > rows) lines.resize(static_cast<size_t>(rows > 0 ? rows : 0));
  return lines;
}

std::string size_notice(int columns, int rows) {
  // The colours are reset before the screen is cleared, since some terminals erase in the current
  // background.
  std::string out = "\x1b[0m\x1b[?25l\x1b[2J";
  int row = 0;
  for (const auto& line : size_notice_lines(columns, rows)) {
    // A blank line needs no bytes on a cleared screen, but it still counts as a row.
    if (!line.empty()) append_cup(out, row, 0);
    for (char32_t c : line) cp437::append_utf8(out, c);
    ++row;
  }
  return out;
}

}  // namespace terminal
