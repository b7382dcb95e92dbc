// SPDX-License-Identifier: MIT
#include "frontends/terminal/screen_renderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frontends/terminal/renderer_parts.h"

namespace terminal {
namespace {

// Character cell heights of the adapters' text fonts.
constexpr uint8_t CGA_CELL_LINES = 8;
constexpr uint8_t EGA_CELL_LINES = 14;

}  // namespace

uint8_t cursor_shape(uint8_t start_line, uint8_t end_line, uint8_t height) {
  if (start_line > end_line) return CURSOR_BLOCK;
  return (end_line - start_line + 1) * 2 >= height ? CURSOR_BLOCK : CURSOR_UNDERLINE;
}

ScreenImage screen_image(const emu::Machine& machine) {
  ScreenImage image;
  const bool mono = machine.active_segment() == VIDEO_MONO;
  const bool blink = !machine.blink_disabled();
  // A look per attribute byte, not per cell, worked out once for each of the adapters' four
  // ways (colour or monochrome, blinking or not).
  using Looks = std::array<CellLook, 256>;
  static const std::array<Looks, 4> LOOKS = [] {
    std::array<Looks, 4> tables;
    for (size_t way = 0; way < tables.size(); ++way) {
      for (size_t attr = 0; attr < 256; ++attr) {
        const auto a = static_cast<uint8_t>(attr);
        tables[way][attr] =
            (way & 2) != 0 ? mono_look(a, (way & 1) != 0) : colour_look(a, (way & 1) != 0);
      }
    }
    return tables;
  }();
  const Looks& looks = LOOKS[(mono ? 2u : 0u) | (blink ? 1u : 0u)];
  // The shown memory read straight: the screen's cells, character then attribute byte.
  static_assert(COLUMNS * ROWS * 2 <= emu::Machine::VIDEO_BYTES);
  const auto& memory = mono ? machine.mono_memory : machine.colour_memory;
  for (size_t i = 0; i < image.cells.size(); ++i) {
    const uint8_t ch = memory[2 * i];
    const CellLook& look = looks[memory[2 * i + 1]];
    image.cells[i].ch = look.visible && ch != 0x00 ? ch : 0x20;
    image.cells[i].style = look.style;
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

ScreenRenderer::ScreenRenderer(const TerminalCapabilities& caps)
    : caps_(caps), wanted_(std::make_unique<Wanted>()), last_wanted_(std::make_unique<Wanted>()) {}
ScreenRenderer::~ScreenRenderer() = default;
ScreenRenderer::ScreenRenderer(ScreenRenderer&&) noexcept = default;
ScreenRenderer& ScreenRenderer::operator=(ScreenRenderer&&) noexcept = default;

void ScreenRenderer::invalidate() {
  painted_ = false;
  shown_.fill(0);
  if (term_.region) region_unknown_ = true;
  term_ = Terminal{};
  cursor_visible_.reset();
  cursor_shape_.reset();
}

bool ScreenRenderer::changed(const Wanted& want, int row, int column) const {
  const size_t i = static_cast<size_t>(row * COLUMNS + column);
  return shown_[i] != want.looks[i];
}

int ScreenRenderer::next_change(const Wanted& want, int row, int column) const {
  while (column < COLUMNS && !changed(want, row, column)) ++column;
  return column;
}

MoveRules ScreenRenderer::move_rules(const Terminal& t) const {
  MoveRules rules;
  rules.tabs = caps_.tab_stops;
  rules.column_address = caps_.column_address;
  rules.row_address = caps_.row_address;
  rules.last_column = view_.terminal_column(COLUMNS - 1);
  if (t.region) {
    rules.region_top = t.region->top;
    rules.region_bottom = t.region->bottom;
  }
  return rules;
}

std::string ScreenRenderer::move(const Terminal& t, const Wanted& want, int row, int column) const {
  if (t.place.row == row && t.place.column == column) return {};
  // The cells on the way that show what they should, in the pen the terminal has. (One
  // pointer captured: the functions keep it without allocating.)
  const struct OnTheWay {
    const ScreenRenderer& renderer;
    const Terminal& t;
    const Wanted& want;
    // The screen row of a terminal row and whether cells [from, to) there may be written again.
    int screen_row(int to_row) const {
      return to_row - renderer.view_.top + renderer.view_.first_row;
    }
    std::optional<int> length(int to_row, int from, int to) const {
      const View& view = renderer.view_;
      const int row = screen_row(to_row);
      if (!t.pen || to - from > MOST_REWRITTEN || !view.shows_row(row)) return std::nullopt;
      int bytes = 0;
      for (int c = from - view.left; c < to - view.left; ++c) {
        if (c < 0 || c >= COLUMNS - 1) return std::nullopt;
        const ShownCell& cell = want.at(row, c);
        if (renderer.changed(want, row, c) || !pen_fits(*t.pen, cell) || unsure_width(cell.ch))
          return std::nullopt;
        bytes += glyph_bytes(cell.ch);
      }
      return bytes;
    }
  } on_the_way{*this, t, want};
  const Rewrite rewrite{
      [way = &on_the_way](int to_row, int from, int to) { return way->length(to_row, from, to); },
      [way = &on_the_way](std::string& out, int to_row, int from, int to) {
        const int screen_row = way->screen_row(to_row);
        for (int c = from; c < to; ++c) {
          const uint8_t ch = way->want.at(screen_row, c - way->renderer.view_.left).ch;
          append_glyph(out, ch);
        }
      }};
  return cursor_move(t.place, row, column, move_rules(t), rewrite);
}

CellStyle ScreenRenderer::pen_for(const Terminal& t, const Wanted& want, int row,
                                  int column) const {
  const ShownCell& cell = want.at(row, column);
  if (t.pen && pen_fits(*t.pen, cell)) return *t.pen;
  if (!t.pen || !blank(cell)) return cell.style;
  // A blank takes the style that leads to the next cell to write that is not blank for the
  // fewest colour codes: its own, the current one in its background, or that cell's own.
  const ShownCell* ahead = nullptr;
  for (int c = next_change(want, row, column + 1); c < COLUMNS && !ahead;
       c = next_change(want, row, c + 1)) {
    if (!blank(want.at(row, c))) ahead = &want.at(row, c);
  }
  CellStyle kept = *t.pen;
  kept.background = cell.style.background;
  kept.underline = false;
  std::vector<CellStyle> pens{cell.style, kept};
  if (ahead && pen_fits(ahead->style, cell)) pens.push_back(ahead->style);
  CellStyle best = cell.style;
  size_t least = SIZE_MAX;
  for (const CellStyle& pen : pens) {
    std::string codes;
    append_style_change(codes, t.pen, pen, caps_.bright_colours);
    if (ahead) append_style_change(codes, pen, ahead->style, caps_.bright_colours);
    if (codes.size() < least) least = codes.size(), best = pen;
  }
  return best;
}

std::string ScreenRenderer::reach(Terminal& t, const Wanted& want, int row, int column,
                                  const CellStyle& pen) const {
  const int to_row = view_.terminal_row(row), to_column = view_.terminal_column(column);
  std::string codes;
  append_style_change(codes, t.pen, pen, caps_.bright_colours);
  std::string bytes = move(t, want, to_row, to_column);
  if (!codes.empty() && !bytes.empty()) {
    // The colour first where the cells on the way can then be written again.
    Terminal switched = t;
    switched.pen = pen;
    std::string codes_first = codes + move(switched, want, to_row, to_column);
    bytes = codes_first.size() < bytes.size() + codes.size() ? codes_first : bytes + codes;
  } else {
    bytes += codes;
  }
  t.pen = pen;
  t.place = CursorPlace{to_row, to_column};
  return bytes;
}

std::string ScreenRenderer::write_cell(Terminal& t, const Wanted& want, int row, int column) const {
  std::string out = reach(t, want, row, column, pen_for(t, want, row, column));
  const uint8_t ch = want.at(row, column).ch;
  append_glyph(out, ch);
  // The last column does not advance with autowrap off.
  t.place.column = column == COLUMNS - 1 || unsure_width(ch) ? -1 : t.place.column + 1;
  return out;
}

void ScreenRenderer::repaint(std::string& out, const Wanted& want) {
  if (region_unknown_) {  // a region of before: back to the whole screen, which homes the cursor
    out += sequences::WHOLE_REGION;
    term_.place = CursorPlace{0, 0};
    region_unknown_ = false;
  }
  term_.region.reset();
  shown_.fill(0);
  const size_t from = static_cast<size_t>(view_.first_row * COLUMNS);
  const size_t count = static_cast<size_t>(view_.rows * COLUMNS);
  const std::optional<CellStyle> fill =
      erase_style(std::span(&want.cells[from], count), std::span(&want.looks[from], count));
  if (!caps_.erase_in_background || !view_.fills_terminal() || !fill) {
    // Clear in the terminal's own colours: whatever lies around the view stays plain.
    sequences::append_sgr(out, sequences::SgrCodes{}.add(0));
    out += sequences::ERASE_SCREEN;
    term_.pen.reset();
    return;
  }
  // Erase in the background most blanks have, in the style most cells of it have.
  append_style_change(out, term_.pen, *fill, caps_.bright_colours);
  out += sequences::ERASE_SCREEN;
  term_.pen = fill;
  for (size_t i = static_cast<size_t>(view_.first_row * COLUMNS);
       i < static_cast<size_t>((view_.first_row + view_.rows) * COLUMNS); ++i) {
    shown_[i] = blank_look(fill->background);
  }
}

std::optional<int> ScreenRenderer::erase_blanks(std::string& out, const Wanted& want, int row,
                                                int column) {
  const ShownCell& first = want.at(row, column);
  if (!caps_.erase_in_background || !blank(first)) return std::nullopt;
  // The run of blanks in this background, its last cell to change, and the next change after.
  int end = column;
  while (end + 1 < COLUMNS && blank(want.at(row, end + 1)) &&
         want.at(row, end + 1).style.background == first.style.background)
    ++end;
  int last = column;
  for (int c = column; c <= end; ++c) {
    if (changed(want, row, c)) last = c;
  }
  // ECH and a move on take four bytes at least, as much as writing three blanks.
  const bool to_end = end == COLUMNS - 1 && view_.to_right_edge;
  if (!to_end && (!caps_.erase_cells || last - column < 3)) return std::nullopt;
  const int after = next_change(want, row, end + 1);
  const int terminal_row = view_.terminal_row(row);
  int changes = 0;
  for (int c = column; c <= last; ++c) changes += changed(want, row, c) ? 1 : 0;
  const auto on_to_after = [&](const Terminal& t) {
    return after < COLUMNS ? move(t, want, terminal_row, view_.terminal_column(after))
                           : std::string();
  };

  // Erased: there, in a pen of that background, ECH (or EL to the row's end); the cursor stays.
  Terminal e = term_;
  const CellStyle pen = pen_for(e, want, row, column);
  std::string erased = reach(e, want, row, column, pen);
  if (to_end)
    erased += sequences::ERASE_TO_END;
  else
    sequences::append_counted(erased, last - column + 1, sequences::ECH);
  const size_t erased_cost = erased.size() + on_to_after(e).size();
  // Repeated: the first blank written and REP for the rest of them up to the last to change,
  // the cursor after it.
  Terminal r = term_;
  std::string repeated;
  size_t repeated_cost = SIZE_MAX;
  if (last > column && caps_.repeats(glyph_of(0x20))) {
    repeated = write_cell(r, want, row, column);
    if (r.place.column == view_.terminal_column(column + 1)) {
      sequences::append_counted(repeated, last - column, sequences::REP);
      r.place.column = last == COLUMNS - 1 ? -1 : view_.terminal_column(last + 1);
      repeated_cost = repeated.size() + on_to_after(r).size();
    }
  }
  // Written: each cell to change, then on to the next change. From three blanks to the row's
  // end on, which take three bytes at least, EL is as short.
  size_t written_cost = SIZE_MAX;
  if (!to_end || changes < 3) {
    Terminal w = term_;
    std::string written;
    for (int c = column; c <= last; c = next_change(want, row, c + 1))
      written += write_cell(w, want, row, c);
    written += on_to_after(w);
    written_cost = written.size();
  }
  if (repeated_cost < erased_cost && repeated_cost <= written_cost) {
    out += repeated;
    term_ = r;
    for (int c = column; c <= last; ++c)
      shown_[static_cast<size_t>(row * COLUMNS + c)] = blank_look(r.pen->background);
    return after;
  }
  if (written_cost <= erased_cost) return std::nullopt;

  out += erased;
  term_ = e;
  for (int c = column; c <= (to_end ? COLUMNS - 1 : last); ++c) {
    const size_t i = static_cast<size_t>(row * COLUMNS + c);
    shown_[i] = blank_look(pen.background);
  }
  return after;
}

int ScreenRenderer::repeat_cell(std::string& out, const Wanted& want, int row, int column) {
  const size_t at = static_cast<size_t>(row * COLUMNS + column);
  if (column == COLUMNS - 1 || want.looks[at + 1] != want.looks[at]) return column;
  const uint8_t ch = want.cells[at].ch;
  // REP repeats the glyph just written, from the cursor right after it.
  if (!caps_.repeats(glyph_of(ch)) || unsure_width(ch) ||
      term_.place.column != view_.terminal_column(column + 1))
    return column;
  int last = column, changes = 0;
  for (int c = column + 1;
       c < COLUMNS && want.looks[at + static_cast<size_t>(c - column)] == want.looks[at]; ++c) {
    if (changed(want, row, c)) last = c, ++changes;
  }
  // Cells that show what they should between the changes are written again as well: writing
  // only the changes takes their glyphs at least.
  const int n = last - column;
  if (n == 0 || sequences::counted_length(n) >= changes * glyph_bytes(ch)) return column;
  sequences::append_counted(out, n, sequences::REP);
  for (size_t i = at + 1; i <= at + static_cast<size_t>(n); ++i) shown_[i] = want.looks[i];
  term_.place.column = last == COLUMNS - 1 ? -1 : view_.terminal_column(last + 1);
  return last;
}

void ScreenRenderer::write_row(std::string& out, const Wanted& want, int row) {
  const size_t first = static_cast<size_t>(row * COLUMNS);
  if (std::equal(&shown_[first], &shown_[first] + COLUMNS, &want.looks[first])) return;
  const int terminal_row = view_.terminal_row(row);
  for (int column = next_change(want, row, 0); column < COLUMNS;) {
    const ShownCell& cell = want.at(row, column);
    if (!blank(cell) && term_.pen && *term_.pen == cell.style && term_.place.row == terminal_row &&
        term_.place.column == view_.terminal_column(column) && !unsure_width(cell.ch) &&
        column < COLUMNS - 1) {
      // Where the cursor stands, in the pen it has: the glyph alone.
      append_glyph(out, cell.ch);
      ++term_.place.column;
    } else if (const std::optional<int> next = erase_blanks(out, want, row, column)) {
      column = *next;
      continue;
    } else {
      out += write_cell(term_, want, row, column);
    }
    const size_t i = static_cast<size_t>(row * COLUMNS + column);
    shown_[i] = want.looks[i];  // its pen fits
    column = repeat_cell(out, want, row, column);
    const int next = next_change(want, row, column + 1);
    // One cell in between, of one byte, that the pen writes as it is: no move is shorter.
    if (next == column + 2 && next < COLUMNS &&
        term_.place.column == view_.terminal_column(column + 1)) {
      const ShownCell& between = want.at(row, column + 1);
      if (glyph_bytes(between.ch) == 1 && pen_fits(*term_.pen, between) &&
          !unsure_width(between.ch)) {
        append_glyph(out, between.ch);
        ++term_.place.column;
      }
    }
    column = next;
  }
}

std::string ScreenRenderer::frame(const ScreenImage& next, const View& view) {
  if (!(view == view_)) {
    invalidate();
    view_ = view;
  }
  std::swap(wanted_, last_wanted_);
  Wanted& want = *wanted_;
  const Wanted& last = *last_wanted_;
  want.over_erased.fill(-1);
  want.page_fill.reset();
  static_assert(sizeof(ShownCell) == 5, "rows are compared as bytes");
  const auto same_input = [&](int row, int last_row) {
    return last_row >= 0 && last_row < ROWS &&
           std::memcmp(&next.cells[static_cast<size_t>(row * COLUMNS)],
                       &last_input_[static_cast<size_t>(last_row * COLUMNS)],
                       sizeof(ShownCell) * COLUMNS) == 0;
  };
  for (int row = 0; row < ROWS; ++row) {
    const size_t first = static_cast<size_t>(row * COLUMNS);
    // A row the last frame had too, where it was or a row away (a line scroll): its looks are
    // taken over rather than worked out again.
    int was = -1;
    for (const int candidate : {row, row + 1, row - 1}) {
      if (have_last_ && same_input(row, candidate)) {
        was = candidate;
        break;
      }
    }
    if (was >= 0) {
      const size_t from = static_cast<size_t>(was * COLUMNS);
      std::copy_n(&last.cells[from], COLUMNS, &want.cells[first]);
      std::copy_n(&last.looks[from], COLUMNS, &want.looks[first]);
      want.row_keys[static_cast<size_t>(row)] = last.row_keys[static_cast<size_t>(was)];
      want.plain[static_cast<size_t>(row)] = last.plain[static_cast<size_t>(was)];
      continue;
    }
    uint64_t key = 0xCBF29CE484222325ull;  // FNV-1a over the looks
    bool plain = true;
    for (size_t i = first; i < first + COLUMNS; ++i) {
      ShownCell& cell = want.cells[i];
      cell = ShownCell{next.cells[i].ch, as_shown(next.cells[i].style, caps_.bright_colours)};
      want.looks[i] = look_of(cell);
      plain = plain && want.looks[i] == want.looks[first] && want.looks[i] < GLYPH_LOOK;
      key = (key ^ want.looks[i]) * 0x100000001B3ull;
    }
    want.row_keys[static_cast<size_t>(row)] = key;
    want.plain[static_cast<size_t>(row)] = plain;
  }
  last_input_ = next.cells;
  have_last_ = true;
  // The page rows that change: with fewer than two nothing is worth a scroll or an erase.
  int rows_changed = 0;
  const int page_last = std::min(PAGE_ROWS - 1, view_.first_row + view_.rows - 1);
  for (int row = std::max(0, view_.first_row); row <= page_last; ++row) {
    const auto from = shown_.begin() + row * COLUMNS;
    if (!std::equal(from, from + COLUMNS, want.looks.begin() + row * COLUMNS)) ++rows_changed;
  }
  std::string out;
  out.reserve(4096);
  if (painted_ && rows_changed >= 2) {
    const size_t from = static_cast<size_t>(view_.first_row * COLUMNS);
    const size_t count = static_cast<size_t>((page_last - view_.first_row + 1) * COLUMNS);
    want.page_fill =
        erase_style(std::span(&want.cells[from], count), std::span(&want.looks[from], count));
    scroll_if_cheaper(out, want);
    erase_rows_if_cheaper(out, want);
  } else if (!painted_) {
    repaint(out, want);
  }
  for (int row = view_.first_row; row < view_.first_row + view_.rows; ++row)
    write_row(out, want, row);

  const ShownCursor& cursor = next.cursor;
  const bool visible = cursor.visible && view_.shows_row(cursor.row);
  if (visible) {
    const CursorPlace at{view_.terminal_row(cursor.row), view_.terminal_column(cursor.column)};
    out += move(term_, want, at.row, at.column);
    term_.place = at;
    if (caps_.xterm_modes && !caps_.cursor_style_reset.empty() && cursor_shape_ != cursor.shape) {
      cursor_styled_ = true;
      sequences::append_cursor_shape(out, cursor.shape);
      cursor_shape_ = cursor.shape;
    }
    if (cursor_visible_ != true) out += sequences::SHOW_CURSOR;
  } else if (cursor_visible_ != false) {
    out += sequences::HIDE_CURSOR;
  }
  cursor_visible_ = visible;
  painted_ = true;
  shown_keys_ = want.row_keys;
  return out;
}

}  // namespace terminal
