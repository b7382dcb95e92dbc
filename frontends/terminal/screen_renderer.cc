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

// The look of a cell on this terminal: with eight colours a background has the dark ones only.
CellStyle as_shown(CellStyle style, bool bright_colours) {
  if (!bright_colours) style.background &= 0x07;
  return style;
}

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
  append_style_change(out, style_, style, caps_.bright_colours);
  style_ = style;
}

void ScreenRenderer::go_to(std::string& out, const ScreenImage& next, int row, int column) {
  const int to_row = view_.terminal_row(row), to_column = view_.terminal_column(column);
  std::string move = cursor_move(place_, to_row, to_column);
  const int from_column = place_.column - view_.left;  // on the screen
  if (!move.empty() && place_.row == to_row && from_column >= 0 && from_column < column && style_) {
    // The cells in between are unchanged: writing them again may be shorter than moving.
    std::string again;
    for (int c = from_column; c < column && again.size() < move.size(); ++c) {
      const ShownCell& cell = next.cells[static_cast<size_t>(row * COLUMNS + c)];
      if (!(as_shown(cell.style, caps_.bright_colours) == *style_) || is_symbol(cell.ch)) {
        again = move;
        break;
      }
      cp437::append_utf8(again, cp437_glyph(cell.ch));
    }
    if (again.size() < move.size()) move = std::move(again);
  }
  out += move;
  place_ = CursorPlace{to_row, to_column};
}

std::string ScreenRenderer::frame(const ScreenImage& next, const View& view) {
  if (!(view == view_)) {
    invalidate();
    view_ = view;
  }
  std::string out;
  const bool full = !shown_;
  if (full) {
    // Clear in the terminal's own colours: whatever lies around the view stays plain.
    out += "\x1b[0m\x1b[2J";
    style_.reset();
    place_ = CursorPlace{};
  }
  const auto changed = [&](int row, int column) {
    const size_t i = static_cast<size_t>(row * COLUMNS + column);
    return full || !(shown_->cells[i] == next.cells[i]);
  };
  // Erasing to the end of a row fills it in the current background: only where the row ends
  // with the view and the terminal fills so.
  const bool erase = caps_.erase_in_background && view_.to_right_edge;
  for (int row = view_.first_row; row < view_.first_row + view_.rows; ++row) {
    const ShownCell* cells = &next.cells[static_cast<size_t>(row * COLUMNS)];
    const auto style_at = [&](int column) {
      return as_shown(cells[column].style, caps_.bright_colours);
    };
    // The row's blank end: from tail on, blanks of one style that erasing can give.
    int tail = COLUMNS;
    if (erase && !cells[COLUMNS - 1].style.underline) {
      while (tail > 0 && cells[tail - 1].ch == 0x20 && style_at(tail - 1) == style_at(COLUMNS - 1))
        --tail;
    }
    for (int column = 0; column < COLUMNS; ++column) {
      if (!changed(row, column)) continue;
      if (column >= tail) {
        int to_write = 0;
        for (int c = column; c < COLUMNS; ++c) to_write += changed(row, c) ? 1 : 0;
        if (to_write >= ERASE_AT_LEAST) {
          go_to(out, next, row, column);
          use_style(out, style_at(column));
          out += "\x1b[K";  // the cursor stays where it is
          break;
        }
      }
      const ShownCell& cell = cells[column];
      go_to(out, next, row, column);
      use_style(out, style_at(column));
      cp437::append_utf8(out, cp437_glyph(cell.ch));
      // The last column does not advance with autowrap off, and some fonts draw the symbols of
      // 01h-1Fh two cells wide: the column is positioned afresh after them.
      place_.column =
          column == COLUMNS - 1 || is_symbol(cell.ch) ? -1 : view_.terminal_column(column + 1);
    }
  }

  const ShownCursor& cursor = next.cursor;
  const bool visible = cursor.visible && view_.shows_row(cursor.row);
  if (visible) {
    const CursorPlace at{view_.terminal_row(cursor.row), view_.terminal_column(cursor.column)};
    out += cursor_move(place_, at.row, at.column);
    place_ = at;
    if (caps_.xterm_modes && cursor_shape_ != cursor.shape) {
      out += "\x1b[" + std::to_string(cursor.shape) + " q";
      cursor_shape_ = cursor.shape;
    }
    if (cursor_visible_ != true) out += "\x1b[?25h";
  } else if (cursor_visible_ != false) {
    out += "\x1b[?25l";
  }
  cursor_visible_ = visible;

  shown_ = next;
  return out;
}

}  // namespace terminal
