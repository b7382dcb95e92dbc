// SPDX-License-Identifier: MIT
#include "bench/limit/ideal_renderer.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "cp437/cp437.h"

namespace limit {
namespace {

constexpr int CELLS = ROWS * COLUMNS;
constexpr size_t NONE = std::numeric_limits<size_t>::max();
const std::string CSI = "\x1b[";

std::string number(int n) { return std::to_string(n); }

std::string glyph(char32_t c) { return cp437::utf8(c == 0 ? U' ' : c); }

bool is_blank(const Cell& c) { return c.ch == U' ' || c.ch == 0; }

// The background a blank cell shows, when it can be erased to: no underline.
std::optional<int> erasable_background(const Cell& c) {
  if (!is_blank(c) || c.pen.underline) return std::nullopt;
  return c.pen.reverse ? c.pen.fg : c.pen.bg;
}

std::string colour_parameter(int colour, bool foreground) {
  if (colour < 0) return foreground ? "39" : "49";
  if (colour < 8) return number((foreground ? 30 : 40) + colour);
  if (colour < 16) return number((foreground ? 90 : 100) + colour - 8);
  return std::string(foreground ? "38;5;" : "48;5;") + number(colour);
}

std::string join_sgr(const std::vector<std::string>& params) {
  std::string s = CSI;
  for (size_t i = 0; i < params.size(); ++i) s += (i ? ";" : "") + params[i];
  return s + "m";
}

// ---- the cursor

// The scroll region in force: relative vertical moves stop at its margins (and a line feed at
// its bottom, a reverse index at its top, would scroll it), so only addressing crosses them.
struct Region {
  int top = 0;
  int bottom = ROWS - 1;
  bool operator==(const Region&) const = default;
  bool whole() const { return top == 0 && bottom == ROWS - 1; }
  bool crossed(int from, int to) const {
    return to > from ? from <= bottom && to > bottom : from >= top && to < top;
  }
};

// Where the cursor is: a cell, perhaps with its column unknown (after IL/DL, which terminals
// treat differently) or waiting to wrap after the last column was written.
struct Cursor {
  int row = 0;
  int column = 0;
  bool column_known = true;
  bool pending_wrap = false;
  bool operator<(const Cursor& o) const {
    return std::tie(row, column, column_known, pending_wrap) <
           std::tie(o.row, o.column, o.column_known, o.pending_wrap);
  }
};

std::string cup(int row, int column) {
  if (row == 0 && column == 0) return CSI + "H";
  if (column == 0) return CSI + number(row + 1) + "H";
  if (row == 0) return CSI + ";" + number(column + 1) + "H";
  return CSI + number(row + 1) + ";" + number(column + 1) + "H";
}

void keep_shortest(std::string& best, std::string candidate, bool& have) {
  if (!have || candidate.size() < best.size()) best = std::move(candidate);
  have = true;
}

// From a known column to another in the same row.
std::string horizontal_known(int from, int to) {
  std::string best;
  bool have = false;
  if (from == to) return {};
  if (to > from) {
    const int n = to - from;
    keep_shortest(best, n == 1 ? CSI + "C" : CSI + number(n) + "C", have);
    // Tab stops every 8 columns, then the rest.
    std::string tabs;
    int at = from;
    while ((at / 8 + 1) * 8 <= to) {
      tabs += '\t';
      at = (at / 8 + 1) * 8;
    }
    if (!tabs.empty()) keep_shortest(best, tabs + horizontal_known(at, to), have);
  } else {
    const int n = from - to;
    keep_shortest(best, std::string(static_cast<size_t>(n), '\b'), have);
    keep_shortest(best, n == 1 ? CSI + "D" : CSI + number(n) + "D", have);
  }
  return best;
}

// To a column from anywhere in the row.
std::string horizontal_absolute(int to) {
  std::string best = to == 0 ? CSI + "G" : CSI + number(to + 1) + "G";
  bool have = true;
  // Appended rather than "\r" + ...: that operator+ inserts at the front, where gcc 12 at -O3
  // warns of an overlapping memcpy in the string's own code (-Wrestrict, a false positive).
  std::string carriage_return = "\r";
  carriage_return += horizontal_known(0, to);
  keep_shortest(best, std::move(carriage_return), have);
  return best;
}

std::string vertical(int from, int to, const Region& region) {
  if (from == to) return {};
  std::string best;
  bool have = false;
  keep_shortest(best, to == 0 ? CSI + "d" : CSI + number(to + 1) + "d", have);
  if (region.crossed(from, to)) return best;
  if (to > from) {
    const int n = to - from;
    keep_shortest(best, std::string(static_cast<size_t>(n), '\n'), have);
    keep_shortest(best, n == 1 ? CSI + "B" : CSI + number(n) + "B", have);
  } else {
    const int n = from - to;
    std::string ri;
    for (int i = 0; i < n; ++i) ri += "\x1bM";
    keep_shortest(best, ri, have);
    keep_shortest(best, n == 1 ? CSI + "A" : CSI + number(n) + "A", have);
  }
  return best;
}

std::string move(const Cursor& from, int row, int column, const Region& region) {
  const bool relative_column = from.column_known && !from.pending_wrap;
  if (relative_column && from.row == row && from.column == column) return {};
  std::string best = cup(row, column);
  bool have = true;
  std::string across =
      relative_column ? horizontal_known(from.column, column) : horizontal_absolute(column);
  if (relative_column) {
    std::string absolute = horizontal_absolute(column);
    if (absolute.size() < across.size()) across = absolute;
  }
  if (from.row == row) {
    keep_shortest(best, across, have);
  } else if (relative_column) {
    keep_shortest(best, vertical(from.row, row, region) + across, have);
  } else {
    // Leaving a pending wrap or an unknown column by a vertical move: set the column absolutely.
    keep_shortest(best, vertical(from.row, row, region) + horizontal_absolute(column), have);
  }
  return best;
}

// The cursor after writing the cell at index.
Cursor after_writing(int index) {
  const int row = index / COLUMNS, column = index % COLUMNS;
  if (column == COLUMNS - 1) return Cursor{row, column, true, true};
  return Cursor{row, column + 1, true, false};
}

// Where the next written character lands, if the cursor's cell is known.
std::optional<int> next_write_index(const Cursor& c) {
  if (!c.column_known) return std::nullopt;
  if (c.pending_wrap) {
    if (c.row == ROWS - 1) return std::nullopt;  // it would scroll the screen
    return (c.row + 1) * COLUMNS;
  }
  return c.row * COLUMNS + c.column;
}

// ---- the dynamic programme over the differing cells

struct Key {
  Cursor cursor;
  Pen pen;
  bool operator<(const Key& o) const { return std::tie(cursor, pen) < std::tie(o.cursor, o.pen); }
};

struct Entry {
  size_t cost = NONE;
  size_t from_step = NONE;
  Key from_key{};
  std::string bytes;  // of the step that led here
};

struct Search {
  const Screen& target;
  std::vector<Cell> shown;  // what the terminal shows after the preparation
  std::vector<int> differing;
  Region region;  // in force after the preparation

  const Cell& want(int index) const {
    return target.cells[static_cast<size_t>(index / COLUMNS)][static_cast<size_t>(index % COLUMNS)];
  }
};

// The pen to write the cell with: the current one where it gives the same look.
Pen pen_for(const Pen& current, const Cell& wanted) {
  return looks_alike(Cell{wanted.ch, current}, wanted) ? current : wanted.pen;
}

// The pens worth writing the j-th differing cell with: the one pen_for gives and, for a blank,
// the current pen in the blank's background, and the pen of the next glyph to write where it
// shows the blank alike (a blank's foreground does not show, so the colour change for that
// glyph may come early).
std::vector<Pen> pens_for(const Pen& current, const Search& s, size_t j) {
  const Cell& wanted = s.want(s.differing[j]);
  std::vector<Pen> pens{pen_for(current, wanted)};
  if (!is_blank(wanted) || pens[0] == current) return pens;
  const auto add = [&](const Pen& p) {
    if (looks_alike(Cell{wanted.ch, p}, wanted) &&
        std::find(pens.begin(), pens.end(), p) == pens.end())
      pens.push_back(p);
  };
  Pen kept = current;
  kept.bg = wanted.pen.bg;
  kept.reverse = false;
  kept.underline = false;
  add(kept);
  for (size_t k = j + 1; k < s.differing.size(); ++k) {
    const Cell& ahead = s.want(s.differing[k]);
    if (is_blank(ahead)) continue;
    add(ahead.pen);
    break;
  }
  return pens;
}

// REP: CSI n b repeats the glyph just written n times, from the cursor after it.
std::string counted(int n, char final) { return CSI + (n == 1 ? "" : number(n)) + final; }

// The cells after index up to end (in its row) all show alike as ch in pen.
bool repeats_to(const Search& s, int index, int end, char32_t ch, const Pen& pen) {
  for (int i = index + 1; i <= end; ++i) {
    if (!looks_alike(Cell{ch, pen}, s.want(i))) return false;
  }
  return true;
}

void relax(std::vector<std::map<Key, Entry>>& steps, size_t step, const Key& key, size_t cost,
           size_t from_step, const Key& from_key, std::string bytes) {
  Entry& e = steps[step][key];
  if (cost < e.cost) e = Entry{cost, from_step, from_key, std::move(bytes)};
}

// The cheapest pens with background b for erasing: the current pen with b, and the pen of the
// first cell to erase.
std::vector<Pen> erase_pens(const Pen& current, int background, const Cell& first) {
  std::vector<Pen> pens;
  Pen p = current;
  p.bg = background;
  p.reverse = false;
  p.underline = false;
  pens.push_back(p);
  if (!first.pen.reverse && !first.pen.underline) pens.push_back(first.pen);
  return pens;
}

std::string finish(const Search& s, const Screen& before, const Cursor& cursor) {
  std::string tail;
  if (s.target.cursor_visible)
    tail += move(cursor, s.target.cursor_row, s.target.cursor_column, s.region);
  if (s.target.cursor_visible != before.cursor_visible)
    tail += s.target.cursor_visible ? CSI + "?25h" : CSI + "?25l";
  return tail;
}

// Drops the states that the cheapest one can become for no more than their own cost: a cursor
// position is at most a CUP away and a pen one SGR. What follows either is open to both, so the
// search stays exact.
void prune(std::map<Key, Entry>& states) {
  if (states.size() < 2) return;
  const auto cheapest = std::min_element(
      states.begin(), states.end(), [](auto& a, auto& b) { return a.second.cost < b.second.cost; });
  const Key best = cheapest->first;
  const size_t best_cost = cheapest->second.cost;
  for (auto it = states.begin(); it != states.end();) {
    const Key& k = it->first;
    const bool same = !(k < best) && !(best < k);
    // A cursor waiting to wrap writes next at the start of the next row.
    const bool reachable = !k.cursor.pending_wrap || k.cursor.row < ROWS - 1;
    const int row = k.cursor.pending_wrap ? k.cursor.row + 1 : k.cursor.row;
    const int column = k.cursor.pending_wrap ? 0 : k.cursor.column;
    const size_t become =
        best_cost + cup(row, column).size() + cheapest_sgr(best.pen, k.pen).size();
    if (!same && reachable && it->second.cost >= become)
      it = states.erase(it);
    else
      ++it;
  }
}

// The cheapest bytes from the prepared state to the target.
std::string search(const Search& s, const Screen& before, const Cursor& start, const Pen& pen) {
  const size_t n = s.differing.size();
  std::vector<std::map<Key, Entry>> steps(n + 1);
  steps[0][Key{start, pen}] = Entry{0, NONE, {}, {}};
  for (size_t j = 0; j < n; ++j) {
    prune(steps[j]);
    const int index = s.differing[j];
    const int row = index / COLUMNS, column = index % COLUMNS;
    const Cell& wanted = s.want(index);
    for (const auto& [key, entry] : steps[j]) {
      // Write the cell, reached by a move or by rewriting the cells before it.
      std::vector<std::pair<std::string, Pen>> ways;
      ways.emplace_back(move(key.cursor, row, column, s.region), key.pen);
      if (const auto next = next_write_index(key.cursor);
          next && *next <= index && index - *next <= 8) {
        std::string rewrite;
        Pen p = key.pen;
        for (int i = *next; i < index; ++i) {
          const Pen q = pen_for(p, s.want(i));
          if (!(q == p)) rewrite += cheapest_sgr(p, q);
          p = q;
          rewrite += glyph(s.want(i).ch);
        }
        ways.emplace_back(std::move(rewrite), p);
      }
      for (auto& [bytes, p] : ways) {
        for (const Pen& q : pens_for(p, s, j)) {
          std::string step = bytes + (q == p ? "" : cheapest_sgr(p, q)) + glyph(wanted.ch);
          const size_t cost = entry.cost + step.size();
          // REP right after the glyph: the cells after it in the row that it gives, up to
          // each of them that differs.
          for (size_t last = j + 1; last < n; ++last) {
            const int end = s.differing[last];
            if (end / COLUMNS != row || !repeats_to(s, index, end, wanted.ch, q)) break;
            std::string repeated = step + counted(end - index, 'b');
            const size_t rep_cost = entry.cost + repeated.size();
            relax(steps, last + 1, Key{after_writing(end), q}, rep_cost, j, key,
                  std::move(repeated));
          }
          relax(steps, j + 1, Key{after_writing(index), q}, cost, j, key, std::move(step));
        }
      }
      // Erase from this cell: the rest of the row, a run of cells, or all below.
      const std::optional<int> background = erasable_background(wanted);
      if (!background) continue;
      const std::string there = move(key.cursor, row, column, s.region);
      const Cursor stays{row, column, true, false};
      for (const Pen& p : erase_pens(key.pen, *background, wanted)) {
        const std::string colour = p == key.pen ? "" : cheapest_sgr(key.pen, p);
        // The run of cells from here that may be erased to this background.
        int run_end = column;
        while (run_end + 1 < COLUMNS &&
               erasable_background(s.want(row * COLUMNS + run_end + 1)) == background)
          ++run_end;
        size_t k = j;
        while (k + 1 < n && s.differing[k + 1] <= row * COLUMNS + run_end) ++k;
        // ECH up to each differing cell of the run.
        for (size_t last = j; last <= k; ++last) {
          const int count = s.differing[last] - index + 1;
          std::string step = there + colour + (count == 1 ? CSI + "X" : CSI + number(count) + "X");
          const size_t cost = entry.cost + step.size();
          relax(steps, last + 1, Key{stays, p}, cost, j, key, std::move(step));
        }
        if (run_end == COLUMNS - 1) {
          std::string step = there + colour + CSI + "K";
          const size_t cost = entry.cost + step.size();
          relax(steps, k + 1, Key{stays, p}, cost, j, key, std::move(step));
        }
        bool rest_blank = run_end == COLUMNS - 1;
        for (int i = (row + 1) * COLUMNS; rest_blank && i < CELLS; ++i)
          rest_blank = erasable_background(s.want(i)) == background;
        if (rest_blank) {
          std::string step = there + colour + CSI + "J";
          const size_t cost = entry.cost + step.size();
          relax(steps, n, Key{stays, p}, cost, j, key, std::move(step));
        }
      }
    }
  }
  // The end: the cursor where the target shows it.
  size_t best_cost = NONE;
  Key best_key{};
  std::string best_tail;
  for (const auto& [key, entry] : steps[n]) {
    std::string tail = finish(s, before, key.cursor);
    if (entry.cost + tail.size() < best_cost) {
      best_cost = entry.cost + tail.size();
      best_key = key;
      best_tail = std::move(tail);
    }
  }
  std::vector<std::string> pieces{best_tail};
  size_t step = n;
  Key key = best_key;
  while (step != NONE && step != 0) {
    const Entry& e = steps[step].at(key);
    pieces.push_back(e.bytes);
    step = e.from_step;
    key = e.from_key;
  }
  std::string out;
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) out += *it;
  return out;
}

// ---- preparations

struct Prepared {
  std::string bytes;
  std::string name;
  std::vector<Cell> shown;
  Cursor cursor;
  Pen pen;
  Region region;
};

std::vector<Cell> cells_of(const Screen& s) {
  std::vector<Cell> v;
  v.reserve(CELLS);
  for (const auto& row : s.cells) v.insert(v.end(), row.begin(), row.end());
  return v;
}

Cell blank_in(const Pen& pen) {
  Cell c;
  c.ch = U' ';
  c.pen = Pen{-1, pen.bg, false, false, false, false};
  if (pen.reverse) c.pen.bg = pen.fg;
  return c;
}

// The pens worth preparing with: the one the terminal has, and for each background the target
// shows, the target's most common pen with that background.
std::vector<Pen> candidate_pens(const Screen& before, const Screen& target) {
  std::map<int, std::map<Pen, int>> by_background;
  for (const auto& row : target.cells)
    for (const Cell& c : row) ++by_background[c.pen.bg][c.pen];
  std::vector<Pen> pens{before.pen};
  for (const auto& [bg, counts] : by_background) {
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto& a, auto& b) { return a.second < b.second; });
    if (!(most->first == before.pen)) pens.push_back(most->first);
  }
  return pens;
}

void shift_band(std::vector<Cell>& cells, int top, int bottom, int k, const Pen& pen) {
  std::vector<Cell> old = cells;
  for (int r = top; r <= bottom; ++r) {
    const int from = r + k;  // up by k: row r shows old row r + k
    for (int c = 0; c < COLUMNS; ++c) {
      cells[static_cast<size_t>(r * COLUMNS + c)] =
          from >= top && from <= bottom ? old[static_cast<size_t>(from * COLUMNS + c)]
                                        : blank_in(pen);
    }
  }
}

bool rows_alike(const std::vector<Cell>& shown, int shown_row, const Screen& target, int row) {
  for (int c = 0; c < COLUMNS; ++c) {
    if (!looks_alike(shown[static_cast<size_t>(shown_row * COLUMNS + c)], target.at(row, c)))
      return false;
  }
  return true;
}

// In the last column the cursor may be waiting to wrap: no move relative to its column then.
Cursor start_cursor(const Screen& before) {
  return Cursor{before.cursor_row, before.cursor_column, before.cursor_column != COLUMNS - 1,
                false};
}

bool blank_row(const Screen& s, int row) {
  for (int c = 0; c < COLUMNS; ++c) {
    if (!is_blank(s.at(row, c)) || !looks_alike(s.at(row, c), s.at(row, 0))) return false;
  }
  return true;
}

// Runs of rows with several cells that are to be blank but are not (blank rows between them
// count in): erasing such a band first, by scrolling it by its height, gives those cells for
// nothing.
std::vector<std::pair<int, int>> erase_runs(const std::vector<Cell>& shown, const Screen& target) {
  const auto needs_erasing = [&](int row) {
    int cells = 0;
    for (int c = 0; c < COLUMNS; ++c) {
      const Cell& wanted = target.at(row, c);
      if (is_blank(wanted) && !looks_alike(shown[static_cast<size_t>(row * COLUMNS + c)], wanted))
        ++cells;
    }
    return cells >= 4;
  };
  std::vector<std::pair<int, int>> runs;
  for (int r = 0; r < ROWS;) {
    int end = r;
    while (end < ROWS && (needs_erasing(end) || blank_row(target, end))) ++end;
    if (end - r >= 2) runs.push_back({r, end - 1});
    r = end > r ? end : r + 1;
  }
  return runs;
}

// What erasing a row first gains: the blanks it gives against the glyphs that were right and
// then have to be written again.
int erase_gain(const std::vector<Cell>& shown, const Screen& target, int r) {
  int gain = 0;
  for (int c = 0; c < COLUMNS; ++c) {
    const Cell& wanted = target.at(r, c);
    const bool right = looks_alike(shown[static_cast<size_t>(r * COLUMNS + c)], wanted);
    if (is_blank(wanted) && !right) ++gain;
    if (!is_blank(wanted) && right) gain -= static_cast<int>(glyph(wanted.ch).size());
  }
  return gain;
}

Region region_of(const Screen& s) { return Region{s.scroll_top, s.scroll_bottom}; }

std::string decstbm(const Region& r) {
  if (r.whole()) return CSI + "r";
  return CSI + (r.top == 0 ? "" : number(r.top + 1)) + ";" + number(r.bottom + 1) + "r";
}

// A band of rows scrolled by k (up for k > 0), for each pen worth filling the new rows with: by
// SU/SD or line feeds and reverse indexes in the band as the scroll region (the one in force, or
// set first and then kept or set back to the whole screen), and by DL and IL inside the region
// in force.
std::vector<Prepared> band_preparations(const Screen& before, const Screen& target,
                                        const std::vector<Cell>& shown, int top, int bottom,
                                        int k) {
  const Cursor start = start_cursor(before);
  const Region in_force = region_of(before);
  const Region band{top, bottom};
  std::vector<Prepared> all;
  for (const Pen& p : candidate_pens(before, target)) {
    const std::string colour = p == before.pen ? "" : cheapest_sgr(before.pen, p);
    std::vector<Cell> cells = shown;
    shift_band(cells, top, bottom, k, p);
    const int n = std::abs(k);
    const std::string count = n == 1 ? "" : number(n);
    const std::string name = "scroll rows " + number(top + 1) + "-" + number(bottom + 1) +
                             (k > 0 ? " up by " : " down by ") + number(n);
    // In the band as the region: SU/SD (the cursor stays), or line feeds at its bottom and
    // reverse indexes at its top.
    const auto in_region = [&](const std::string& set, const Cursor& at, const std::string& how) {
      all.push_back(Prepared{colour + set + CSI + count + (k > 0 ? "S" : "T"),
                             name + " (" + how + "SU/SD)", cells, at, p, band});
      const int edge = k > 0 ? bottom : top;
      const int column = at.column_known && !at.pending_wrap ? at.column : 0;
      std::string lines = colour + set + move(at, edge, column, band);
      for (int i = 0; i < n; ++i) lines += k > 0 ? "\n" : "\x1bM";
      all.push_back(Prepared{lines, name + " (" + how + "LF/RI)", cells,
                             Cursor{edge, column, true, false}, p, band});
    };
    const Cursor home{0, 0, true, false};  // where setting a region puts the cursor
    if (in_force == band) {
      in_region("", start, "");
    } else {
      in_region(decstbm(band), home, "region set, ");
      // ... and the whole screen again, which homes the cursor once more.
      if (!band.whole()) {
        all.push_back(
            Prepared{colour + decstbm(band) + CSI + count + (k > 0 ? "S" : "T") + decstbm(in_force),
                     name + " (region set and back, SU/SD)", cells, home, p, in_force});
      }
    }
    // DL and IL inside the region in force: the rows below the band, down to its bottom, go
    // back to their place with the opposite line move.
    if (top < in_force.top || bottom > in_force.bottom) continue;
    std::string lines = colour;
    Cursor at = start;
    const auto line_move = [&](int row, char op) {
      if (at.row != row) lines += move(at, row, 0, in_force);  // any column does
      lines += CSI + count + op;
      at = Cursor{row, 0, false, false};
    };
    if (k > 0) {
      line_move(top, 'M');
      if (bottom < in_force.bottom) line_move(bottom - n + 1, 'L');
    } else {
      if (bottom < in_force.bottom) line_move(bottom - n + 1, 'M');
      line_move(top, 'L');
    }
    all.push_back(Prepared{lines, name + " (IL/DL)", cells, at, p, in_force});
  }
  return all;
}

std::vector<Prepared> preparations(const Screen& before, const Screen& target) {
  const Cursor start = start_cursor(before);
  const std::vector<Cell> shown = cells_of(before);
  std::vector<Prepared> all;
  all.push_back(Prepared{"", "nothing", shown, start, before.pen, region_of(before)});
  for (const Pen& p : candidate_pens(before, target)) {
    const std::string colour = p == before.pen ? "" : cheapest_sgr(before.pen, p);
    all.push_back(Prepared{colour + CSI + "2J", "erase in background " + number(p.bg),
                           std::vector<Cell>(CELLS, blank_in(p)), start, p, region_of(before)});
  }
  // Scrolls of a band by k rows, where they bring rows to their place.
  std::set<std::tuple<int, int, int>> bands;
  for (int k = -(ROWS - 1); k <= ROWS - 1; ++k) {
    if (k == 0) continue;
    int r = 0;
    while (r < ROWS) {
      const int from = r + k;
      if (from < 0 || from >= ROWS || !rows_alike(shown, from, target, r) ||
          rows_alike(shown, r, target, r)) {
        ++r;
        continue;
      }
      int end = r;
      while (end + 1 < ROWS && end + 1 + k >= 0 && end + 1 + k < ROWS &&
             rows_alike(shown, end + 1 + k, target, end + 1))
        ++end;
      // Blank rows alone are had by an erase as well: a run is worth a scroll for what is on it.
      bool content = false;
      for (int i = r; i <= end && !content; ++i) content = !blank_row(target, i);
      if (!content) {
        r = end + 1;
        continue;
      }
      // The band holds the moved rows and the ones that come in.
      const int top = k > 0 ? r : std::max(0, r + k);
      const int bottom = k > 0 ? std::min(ROWS - 1, end + k) : end;
      bands.insert({top, bottom, k});
      for (int b : {ROWS - 2, ROWS - 1})
        if (b >= bottom) bands.insert({std::min(top, b), b, k});
      r = end + 1;
    }
  }
  // A band of blank rows, scrolled by its whole height, is erased in the pen's background.
  for (int r = 0; r < ROWS;) {
    int end = r;
    while (end < ROWS && blank_row(target, end) && looks_alike(target.at(end, 0), target.at(r, 0)))
      ++end;
    if (end - r >= 2) bands.insert({r, end - 1, end - r});
    r = end > r ? end : r + 1;
  }
  for (const auto& [top, bottom] : erase_runs(shown, target))
    bands.insert({top, bottom, bottom - top + 1});
  // Every run of rows that change, erased first: what stays blank in them comes for nothing.
  for (int r = 0; r < ROWS;) {
    int end = r;
    while (end < ROWS && !rows_alike(shown, end, target, end)) ++end;
    if (end - r >= 2) bands.insert({r, end - 1, end - r});
    r = end > r ? end : r + 1;
  }
  // Every band from a row where erasing first gains to another, erased by deleting its lines
  // and inserting them again (the renderer's way of erasing rows at once).
  std::set<std::pair<int, int>> erase_bands;
  {
    std::vector<int> gaining;
    for (int r = 0; r < ROWS; ++r)
      if (erase_gain(shown, target, r) > 0) gaining.push_back(r);
    for (size_t a = 0; a < gaining.size(); ++a)
      for (size_t b = a + 1; b < gaining.size(); ++b) erase_bands.insert({gaining[a], gaining[b]});
  }
  // And the run of rows where erasing gains the most: the blanks it gives against the glyphs
  // that were right and then have to be written again.
  {
    int best = 0, best_top = -1, best_bottom = -1, sum = 0, run_top = 0;
    for (int r = 0; r < ROWS; ++r) {
      const int gain = erase_gain(shown, target, r);
      if (sum <= 0) sum = 0, run_top = r;
      sum += gain;
      if (sum > best) best = sum, best_top = run_top, best_bottom = r;
    }
    if (best_top >= 0 && best_bottom > best_top)
      bands.insert({best_top, best_bottom, best_bottom - best_top + 1});
  }
  for (const auto& [top, bottom, k] : bands) {
    if (std::abs(k) > bottom - top + 1) continue;
    for (Prepared& p : band_preparations(before, target, shown, top, bottom, k))
      all.push_back(std::move(p));
  }
  for (const auto& [top, bottom] : erase_bands) {
    if (bands.count({top, bottom, bottom - top + 1}) != 0) continue;
    for (Prepared& p : band_preparations(before, target, shown, top, bottom, bottom - top + 1))
      if (p.name.ends_with("(IL/DL)")) all.push_back(std::move(p));
  }
  return all;
}

}  // namespace

std::string cheapest_sgr(const Pen& from, const Pen& to) {
  if (from == to) return {};
  std::vector<std::string> changes;
  if (from.bold != to.bold) changes.push_back(to.bold ? "1" : "22");
  if (from.underline != to.underline) changes.push_back(to.underline ? "4" : "24");
  if (from.blink != to.blink) changes.push_back(to.blink ? "5" : "25");
  if (from.reverse != to.reverse) changes.push_back(to.reverse ? "7" : "27");
  if (from.fg != to.fg) changes.push_back(colour_parameter(to.fg, true));
  if (from.bg != to.bg) changes.push_back(colour_parameter(to.bg, false));
  // A reset (an empty first parameter), then what differs from the default.
  std::vector<std::string> reset{""};
  if (to.bold) reset.push_back("1");
  if (to.underline) reset.push_back("4");
  if (to.blink) reset.push_back("5");
  if (to.reverse) reset.push_back("7");
  if (to.fg >= 0) reset.push_back(colour_parameter(to.fg, true));
  if (to.bg >= 0) reset.push_back(colour_parameter(to.bg, false));
  const std::string by_reset = reset.size() == 1 ? CSI + "m" : join_sgr(reset);
  const std::string by_change = join_sgr(changes);
  return by_change.size() <= by_reset.size() ? by_change : by_reset;
}

Plan cheapest_change(const Screen& before, const Screen& after) {
  // Each preparation with the cells that then differ, and a bound below its cost: every
  // differing cell that is not blank needs at least its glyph's bytes, unless REP may give it.
  struct Candidate {
    Prepared prepared;
    std::vector<int> differing;
    size_t lower_bound;
  };
  const auto candidate = [&](Prepared p) {
    Candidate c{std::move(p), {}, 0};
    c.lower_bound = c.prepared.bytes.size();
    // The glyphs are written in reading order: between two that one pen cannot give an SGR of
    // three bytes at least (CSI m).
    const Pen* last_pen = nullptr;
    for (int i = 0; i < CELLS; ++i) {
      const Cell& wanted =
          after.cells[static_cast<size_t>(i / COLUMNS)][static_cast<size_t>(i % COLUMNS)];
      if (looks_alike(c.prepared.shown[static_cast<size_t>(i)], wanted)) continue;
      c.differing.push_back(i);
      // A glyph like the one to its left may come by REP, for a share of its bytes.
      const bool repeatable =
          i % COLUMNS > 0 &&
          looks_alike(
              after.cells[static_cast<size_t>(i / COLUMNS)][static_cast<size_t>(i % COLUMNS - 1)],
              wanted);
      if (!is_blank(wanted) && !repeatable) c.lower_bound += glyph(wanted.ch).size();
      if (!is_blank(wanted)) {
        if (last_pen && !looks_alike(Cell{wanted.ch, *last_pen}, wanted)) c.lower_bound += 3;
        last_pen = &wanted.pen;
      }
    }
    return c;
  };
  Plan best;
  bool have = false;
  // The cost of a candidate, unless its bound shows it cannot beat the best so far.
  const auto evaluate = [&](Candidate& c) {
    Search s{after, std::move(c.prepared.shown), std::move(c.differing), c.prepared.region};
    std::string bytes = c.prepared.bytes + search(s, before, c.prepared.cursor, c.prepared.pen);
    if (!have || bytes.size() < best.bytes.size()) best = Plan{std::move(bytes), c.prepared.name};
    have = true;
  };

  std::vector<Candidate> candidates;
  for (Prepared& p : preparations(before, after)) candidates.push_back(candidate(std::move(p)));
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.lower_bound < b.lower_bound; });
  for (Candidate& c : candidates) {
    if (have && c.lower_bound >= best.bytes.size()) break;
    evaluate(c);
  }

  return best;
}

}  // namespace limit
