#include "frontends/terminal/screen_renderer.h"

#include <string_view>
#include <vector>

#include "cp437/cp437.h"
#include "frontends/terminal/cp437_glyphs.h"

namespace terminal {
namespace {

// Erasing the rest of a row (3 bytes) pays from this many cells to write on.
constexpr int ERASE_AT_LEAST = 3;

bool is_symbol(uint8_t ch) { return ch >= 0x01 && ch < 0x20; }

// Character cell heights of the adapters' text fonts.
constexpr uint8_t CGA_CELL_LINES = 8;
constexpr uint8_t EGA_CELL_LINES = 14;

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
    while (static_cast<int>(word.size()) > width) {
      if (!line.empty()) lines.push_back(std::move(line)), line.clear();
      lines.push_back(word.substr(0, static_cast<size_t>(width)));
      word.erase(0, static_cast<size_t>(width));
    }
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(std::move(line));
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

uint8_t cursor_shape(uint8_t start_line, uint8_t end_line, uint8_t height) {
  if (start_line > end_line) return CURSOR_BLOCK;
  return (end_line - start_line + 1) * 2 >= height ? CURSOR_BLOCK : CURSOR_UNDERLINE;
}

ScreenImage screen_image(const emu::Machine& machine) {
  ScreenImage image;
  const bool mono = machine.active_segment() == VIDEO_MONO;
  const bool blink = !machine.blink_disabled();
  for (int row = 0; row < ROWS; ++row) {
    for (int column = 0; column < COLUMNS; ++column) {
      const emu::Cell cell = machine.cell(row, column);
      const CellLook look = mono ? mono_look(cell.attr, blink) : colour_look(cell.attr, blink);
      ShownCell& shown = image.cells[static_cast<size_t>(row * COLUMNS + column)];
      shown.ch = look.visible && cell.ch != 0x00 ? cell.ch : 0x20;
      shown.style = look.style;
    }
  }
  ShownCursor& cursor = image.cursor;
  cursor.visible =
      machine.cursor_visible() && machine.cursor_row < ROWS && machine.cursor_column < COLUMNS;
  if (cursor.visible) {
    cursor.row = machine.cursor_row;
    cursor.column = machine.cursor_column;
    const uint8_t height = machine.display == emu::Display::cga ? CGA_CELL_LINES : EGA_CELL_LINES;
    cursor.shape = cursor_shape(machine.cursor_start & 0x1F, machine.cursor_end & 0x1F, height);
  }
  return image;
}

void ScreenRenderer::invalidate() {
  shown_.reset();
  style_.reset();
  place_ = CursorPlace{};
  cursor_visible_.reset();
  cursor_shape_.reset();
}

void ScreenRenderer::use_style(std::string& out, const CellStyle& style) {
  append_style_change(out, style_, style);
  style_ = style;
}

void ScreenRenderer::go_to(std::string& out, const ScreenImage& next, int row, int column) {
  std::string move = cursor_move(place_, row, column);
  if (!move.empty() && place_.row == row && place_.column >= 0 && place_.column < column &&
      style_) {
    // The cells in between are unchanged: writing them again may be shorter than moving.
    std::string again;
    for (int c = place_.column; c < column && again.size() < move.size(); ++c) {
      const ShownCell& cell = next.cells[static_cast<size_t>(row * COLUMNS + c)];
      if (!(cell.style == *style_) || is_symbol(cell.ch)) {
        again = move;
        break;
      }
      cp437::append_utf8(again, cp437_glyph(cell.ch));
    }
    if (again.size() < move.size()) move = std::move(again);
  }
  out += move;
  place_ = CursorPlace{row, column};
}

std::string ScreenRenderer::frame(const ScreenImage& next) {
  std::string out;
  const bool full = !shown_;
  if (full) {
    // Clear in the terminal's own colours: whatever lies beyond 80x25 stays plain.
    out += "\x1b[0m\x1b[2J";
    style_.reset();
    place_ = CursorPlace{};
  }
  const auto changed = [&](int row, int column) {
    const size_t i = static_cast<size_t>(row * COLUMNS + column);
    return full || !(shown_->cells[i] == next.cells[i]);
  };
  for (int row = 0; row < ROWS; ++row) {
    const ShownCell* cells = &next.cells[static_cast<size_t>(row * COLUMNS)];
    // The row's blank end: from tail on, blanks of one style that erasing can give.
    int tail = COLUMNS;
    if (erase_in_background_ && !cells[COLUMNS - 1].style.underline) {
      while (tail > 0 && cells[tail - 1].ch == 0x20 &&
             cells[tail - 1].style == cells[COLUMNS - 1].style)
        --tail;
    }
    for (int column = 0; column < COLUMNS; ++column) {
      if (!changed(row, column)) continue;
      if (column >= tail) {
        int to_write = 0;
        for (int c = column; c < COLUMNS; ++c) to_write += changed(row, c) ? 1 : 0;
        if (to_write >= ERASE_AT_LEAST) {
          go_to(out, next, row, column);
          use_style(out, cells[column].style);
          out += "\x1b[K";  // the cursor stays where it is
          break;
        }
      }
      const ShownCell& cell = cells[column];
      go_to(out, next, row, column);
      use_style(out, cell.style);
      cp437::append_utf8(out, cp437_glyph(cell.ch));
      // The last column does not advance with autowrap off, and some fonts draw the symbols of
      // 01h-1Fh two cells wide: the column is positioned afresh after them.
      place_.column = column == COLUMNS - 1 || is_symbol(cell.ch) ? -1 : column + 1;
    }
  }

  const ShownCursor& cursor = next.cursor;
  if (cursor.visible) {
    out += cursor_move(place_, cursor.row, cursor.column);
    place_ = CursorPlace{cursor.row, cursor.column};
    if (cursor_shape_ != cursor.shape) {
      out += "\x1b[" + std::to_string(cursor.shape) + " q";
      cursor_shape_ = cursor.shape;
    }
    if (cursor_visible_ != true) out += "\x1b[?25h";
  } else if (cursor_visible_ != false) {
    out += "\x1b[?25l";
  }
  cursor_visible_ = cursor.visible;

  shown_ = next;
  return out;
}

std::string size_notice(int columns, int rows) {
  const std::string now = std::to_string(columns) + "x" + std::to_string(rows);
  const std::u32string paragraphs[] = {
      U"Das Fenster ist zu klein: 80x25 Zeichen n\u00F6tig, jetzt " + widen(now) +
          U". Bitte vergr\u00F6\u00DFern; Strg-C beendet das Programm.",
      U"The terminal is too small: 80x25 needed, now " + widen(now) +
          U". Please enlarge it; Ctrl-C ends the program.",
  };
  std::string out = "\x1b[0m\x1b[?25l\x1b[2J";
  int row = 0;
  const int width = columns > 0 ? columns : 1;
  for (const auto& paragraph : paragraphs) {
    for (const auto& line : wrap(paragraph, width)) {
      if (row >= rows) break;
      append_cup(out, row++, 0);
      for (char32_t c : line) cp437::append_utf8(out, c);
    }
    ++row;  // a blank line between the languages
  }
  return out;
}

}  // namespace terminal
