// SPDX-License-Identifier: MIT
// The renderer's scrolls: how far the page rows moved, how the terminal scrolls them the
// cheapest way, and rows erased at once where that spares writing their blanks.
#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "frontends/terminal/renderer_parts.h"
#include "frontends/terminal/screen_renderer.h"
#include "frontends/terminal/scroll_match.h"

namespace terminal {

std::optional<ScreenRenderer::Scroll> ScreenRenderer::plan_scroll(const Wanted& want, int k) const {
  const int first = std::max(0, view_.first_row);
  const int last = std::min(PAGE_ROWS - 1, view_.first_row + view_.rows - 1);
  const int n = std::abs(k);
  const int top = view_.terminal_row(first), bottom = view_.terminal_row(last);
  const int first_in = k > 0 ? last - n + 1 : first;  // the screen rows brought in
  Scroll scroll;
  scroll.after = term_;
  Terminal& after = scroll.after;
  if (caps_.erase_in_background && view_.spans_width()) {
    // The new rows come blank in the pen's background: the one most blanks of the page have.
    const std::optional<CellStyle>& fill = want.page_fill;
    if (fill &&
        !(after.pen && after.pen->background == fill->background && !after.pen->underline)) {
      append_style_change(scroll.bytes, after.pen, *fill, caps_.bright_colours);
      after.pen = fill;
    }
    if (after.pen) scroll.fill = blank_look(after.pen->background);
  } else if (caps_.erase_in_background) {
    // The new rows must not bring colour into the surround: they come in its own colours.
    sequences::append_sgr(scroll.bytes, sequences::SgrCodes{}.add(0));
    after.pen.reset();
  }

  // The band as a region; none when it is the whole screen.
  const bool whole = view_.fills_terminal() && last - first + 1 == view_.rows;
  const std::optional<Region> band =
      whole ? std::nullopt : std::optional<Region>(Region{top, bottom});
  const int write_from = view_.terminal_row(first_in);
  std::optional<Scroll> best;
  const auto consider = [&](const std::string& bytes, const Terminal& t) {
    Scroll s = scroll;
    s.bytes += bytes;
    s.after = t;
    s.cost = s.bytes.size() + move(t, want, write_from, view_.left).size();
    if (!best || s.cost < best->cost) best = std::move(s);
  };
  // Where a row is to be reached and any column does: the cursor's own, if known.
  const auto to_row = [&](const Terminal& t, int row) {
    return move(t, want, row, t.place.column >= 0 ? t.place.column : view_.left);
  };
  if (caps_.scroll_region) {
    Terminal t = after;
    std::string bytes;
    if (!(t.region == band)) {  // setting a region homes the cursor
      if (band)
        sequences::append_region(bytes, top, bottom);
      else
        bytes += sequences::WHOLE_REGION;
      t.region = band;
      t.place = CursorPlace{0, 0};
    }
    if (caps_.scroll_by_count)
      consider(bytes + counted(n, k > 0 ? sequences::SU : sequences::SD), t);
    // A line feed at the bottom margin, or a reverse index at the top, scrolls by one.
    const int edge = k > 0 ? bottom : top;
    std::string by_lines = bytes + to_row(t, edge);
    t.place = CursorPlace{edge, t.place.column >= 0 ? t.place.column : view_.left};
    for (int i = 0; i < n; ++i)
      by_lines += k > 0 ? std::string_view("\n") : sequences::REVERSE_INDEX;
    consider(by_lines, t);
  }
  if (caps_.insert_delete_lines && (!after.region || after.region == band)) {
    // Lines deleted at the top and inserted where the band ends move the band alone; within
    // the band's region (or on the whole screen when the band is all of it) one of the two.
    Terminal t = after;
    std::string bytes;
    const auto lines = [&](int row, char op) {
      bytes += to_row(t, row) + counted(n, op);
      t.place = CursorPlace{row, -1};  // terminals put the cursor at the margin or leave it
    };
    if (after.region || whole) {
      lines(top, k > 0 ? sequences::DL : sequences::IL);
    } else if (k > 0) {
      lines(top, sequences::DL);
      lines(bottom - n + 1, sequences::IL);
    } else {
      lines(bottom - n + 1, sequences::DL);
      lines(top, sequences::IL);
    }
    consider(bytes, t);
  }
  return best;
}

void ScreenRenderer::scroll_if_cheaper(std::string& out, const Wanted& want) {
  if (!caps_.scroll_region && !caps_.insert_delete_lines) return;
  const int first = std::max(0, view_.first_row);
  const int last = std::min(PAGE_ROWS - 1, view_.first_row + view_.rows - 1);
  const int rows = last - first + 1;
  if (rows < 2) return;
  // The view shows the last frame's rows, whose keys are kept. A wanted row of blanks in one
  // colour gets no key: erasing gives it as well as a scroll.
  std::vector<RowKey> shown_keys, wanted_keys;
  for (int row = first; row <= last; ++row) {
    shown_keys.push_back(shown_keys_[static_cast<size_t>(row)]);
    wanted_keys.push_back(want.plain[static_cast<size_t>(row)]
                              ? RowKey()
                              : RowKey(want.row_keys[static_cast<size_t>(row)]));
  }
  ShiftCosts costs;
  costs.row = [&](int w, int s) {
    const RowCosts row = row_costs(want, first + w, s < 0 ? first + w : first + s);
    return s < 0 ? row.over_erased : row.over_shown;
  };
  costs.scroll = [&](int k) -> std::optional<int> {
    const std::optional<Scroll> scroll = plan_scroll(want, k);
    if (!scroll) return std::nullopt;
    return static_cast<int>(scroll->cost);
  };
  const int k = best_shift(shown_keys, wanted_keys, costs);
  if (k == 0) return;
  const Scroll scroll = *plan_scroll(want, k);
  out += scroll.bytes;
  term_ = scroll.after;
  const std::array<Look, CELLS> before = shown_;
  for (int row = first; row <= last; ++row) {
    const int from = row + k;
    Look* to = &shown_[static_cast<size_t>(row * COLUMNS)];
    if (from >= first && from <= last)
      std::copy_n(&before[static_cast<size_t>(from * COLUMNS)], COLUMNS, to);
    else
      std::fill_n(to, COLUMNS, scroll.fill);
  }
}

namespace {

// Roughly the bytes a row takes to write, counted cell by cell: a move there, the glyphs that
// differ, a colour code where their style changes, each run of blanks that differ (up to an
// erase's few bytes) and each gap between them (up to a move's); with REP, a run of one glyph
// the glyph and a count.
class RowBytes {
 public:
  RowBytes(int erase_cost, const TerminalCapabilities& caps)
      : erase_cost_(erase_cost), caps_(caps) {}
  void blank(int column, Look look, bool right) {
    if (look != run_) end_run(), run_ = look;
    if (!right) {
      if (run_first_ < 0) run_first_ = column;
      run_last_ = column;
    }
  }
  void glyph(int column, Look look, bool right, int glyph_bytes) {
    if (run_) end_run();
    if (right) return;
    if (column == at_ && look == last_ &&
        caps_.repeats(glyph_of(static_cast<uint8_t>(look & 0xFF)))) {
      // One more of the run: the cheaper of its glyphs and a count.
      ++repeats_;
      const int cost = std::min(repeats_ * glyph_bytes, sequences::counted_length(repeats_));
      bytes_ += cost - repeat_cost_;
      repeat_cost_ = cost;
      at_ = column + 1;
      return;
    }
    repeats_ = repeat_cost_ = 0;
    last_ = look;
    reach(column);
    at_ = column + 1;
    bytes_ += glyph_bytes;
    const Look style = look & ~Look{0xFF};
    if (style_ && style_ != style) bytes_ += STYLE_CHANGE_COST;
    style_ = style;
  }
  int total() {
    end_run();
    return bytes_;
  }

 private:
  void reach(int column) {
    bytes_ += at_ < 0 ? ROW_MOVE_COST : std::min(column - at_, MOST_REWRITTEN - 1);
  }
  void end_run() {
    last_ = 0;
    if (run_first_ >= 0) {
      reach(run_first_);
      bytes_ += std::min(run_last_ - run_first_ + 1, erase_cost_);
      at_ = run_last_ + 1;
    }
    run_ = 0;
    run_first_ = run_last_ = -1;
  }

  int erase_cost_;
  const TerminalCapabilities& caps_;
  Look last_ = 0;  // the last glyph written, the run of it after and their bytes
  int repeats_ = 0, repeat_cost_ = 0;
  int bytes_ = 0;
  int at_ = -1;     // the column after the last one written; -1 before the row is reached
  Look style_ = 0;  // the style of the last glyph written
  Look run_ = 0;    // the blank of the run of blanks at hand, and its cells to change
  int run_first_ = -1, run_last_ = -1;
};

}  // namespace

ScreenRenderer::RowCosts ScreenRenderer::row_costs(const Wanted& want, int row,
                                                   int shown_row) const {
  // A row blank in the pen's background, as a scroll or an erase of rows leaves it, where the
  // terminal fills so and the rows are the terminal's whole lines.
  const bool fills = caps_.erase_in_background && view_.spans_width();
  const int erase_cost = caps_.erase_in_background && caps_.erase_cells ? 4 : COLUMNS;
  const Look* wanted = &want.looks[static_cast<size_t>(row * COLUMNS)];
  const Look* shown = &shown_[static_cast<size_t>(shown_row * COLUMNS)];
  int& erased = want.over_erased[static_cast<size_t>(row)];
  RowBytes over_shown(erase_cost, caps_), over_erased(erase_cost, caps_);
  const bool reckon_erased = erased < 0;
  for (int column = 0; column < COLUMNS; ++column) {
    const Look look = wanted[column];
    if (look < GLYPH_LOOK) {
      over_shown.blank(column, look, shown[column] == look);
      if (reckon_erased && !fills) over_erased.blank(column, look, false);
    } else {
      const int bytes = glyph_bytes(static_cast<uint8_t>(look & 0xFF));
      over_shown.glyph(column, look, shown[column] == look, bytes);
      // Over an erased row every blank is right: only the glyphs count, and the gaps between.
      if (reckon_erased) over_erased.glyph(column, look, false, bytes);
    }
  }
  if (reckon_erased) erased = over_erased.total();
  return RowCosts{over_shown.total(), erased};
}

void ScreenRenderer::erase_rows_if_cheaper(std::string& out, const Wanted& want) {
  if (!caps_.erase_in_background || !caps_.insert_delete_lines || !view_.spans_width()) return;
  const int first = std::max(0, view_.first_row);
  const int last = std::min(PAGE_ROWS - 1, view_.first_row + view_.rows - 1);
  const std::optional<CellStyle>& fill = want.page_fill;
  if (!fill) return;
  // The rows whose writing erasing them first spares the most (a run of the best sum).
  int best = 0, best_first = -1, best_last = -1;
  int sum = 0, run_first = first;
  for (int row = first; row <= last; ++row) {
    if (std::equal(
            &shown_[static_cast<size_t>(row * COLUMNS)],
            &shown_[static_cast<size_t>((row + 1) * COLUMNS)],
            &want.looks[static_cast<size_t>(row * COLUMNS)])) {  // a row that is right ends a run
      sum = 0;
      run_first = row + 1;
      continue;
    }
    if (sum <= 0) sum = 0, run_first = row;
    const RowCosts costs = row_costs(want, row, row);
    sum += costs.over_shown - costs.over_erased;
    if (sum > best) best = sum, best_first = run_first, best_last = row;
  }
  if (best_first < 0 || best_last == best_first) return;
  // Lines deleted and inserted again where the run starts: the rows below go and come back.
  const int n = best_last - best_first + 1;
  const int row = view_.terminal_row(best_first);
  Terminal t = term_;
  std::string bytes;
  if (!(t.pen && t.pen->background == fill->background && !t.pen->underline)) {
    append_style_change(bytes, t.pen, *fill, caps_.bright_colours);
    t.pen = fill;
  }
  bytes += move(t, want, row, t.place.column >= 0 ? t.place.column : view_.left);
  bytes += counted(n, sequences::DL) + counted(n, sequences::IL);
  if (static_cast<int>(bytes.size()) >= best) return;
  out += bytes;
  term_ = t;
  term_.place = CursorPlace{row, -1};
  for (size_t i = static_cast<size_t>(best_first * COLUMNS);
       i < static_cast<size_t>((best_last + 1) * COLUMNS); ++i) {
    shown_[i] = blank_look(t.pen->background);
  }
}

}  // namespace terminal
