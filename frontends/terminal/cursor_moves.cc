// SPDX-License-Identifier: MIT
#include "frontends/terminal/cursor_moves.h"

#include <array>
#include <climits>

#include "frontends/terminal/control_sequences.h"

namespace terminal {
namespace {

constexpr int TAB_WIDTH = 8;
constexpr int MOST_BACKSPACES = 3;  // from four on, CSI n D is as short

using sequences::address_length;
using sequences::counted_length;

int next_tab_stop(int column) { return (column / TAB_WIDTH + 1) * TAB_WIDTH; }

// A move as pieces, costed before any byte is built: the candidates are many, the winner one.
struct Piece {
  enum Kind : char {
    position,        // CUP to row a, column b
    row_address,     // VPA to row a
    column_address,  // CHA to column a
    right,           // CUF by a
    left,            // CUB by a
    down,            // CUD by a
    up,              // CUU by a
    carriage,        // CR
    line_feeds,      // a LFs
    reverse,         // a reverse indexes
    tabs,            // a TABs
    backspaces,      // a BSs
    again,           // cells [a, b) of the row written again
  } kind;
  int a = 0, b = 0;
};

struct Way {
  std::array<Piece, 4> pieces{};
  int count = 0;
  int length = 0;
  Way& add(Piece piece, int bytes) {
    pieces[static_cast<size_t>(count++)] = piece;
    length += bytes;
    return *this;
  }
};

const Way NO_WAY{{}, 0, INT_MAX};

void keep_shorter(Way& best, const Way& candidate) {
  if (candidate.length < best.length) best = candidate;
}

struct Planner {
  int row;
  const MoveRules& rules;
  const Rewrite& rewrite;

  // The way along the row to the right from a known column onto prefix.
  Way forward(Way prefix, int from, int to) const {
    Way best = Way(prefix).add({Piece::right, to - from}, counted_length(to - from));
    if (rewrite) {
      if (const std::optional<int> bytes = rewrite.length(row, from, to))
        keep_shorter(best, Way(prefix).add({Piece::again, from, to}, *bytes));
    }
    if (!rules.tabs) return best;
    int stops = 0, at = from;
    while (next_tab_stop(at) <= to) ++stops, at = next_tab_stop(at);
    if (stops > 0) {
      const Way tabbed = Way(prefix).add({Piece::tabs, stops}, stops);
      if (at == to) return tabbed;
      keep_shorter(best, Way(tabbed).add({Piece::right, to - at}, counted_length(to - at)));
      if (rewrite) {
        if (const std::optional<int> bytes = rewrite.length(row, at, to))
          keep_shorter(best, Way(tabbed).add({Piece::again, at, to}, *bytes));
      }
    }
    // One stop further, and back.
    const int past = next_tab_stop(at);
    if (past <= rules.last_column && past - to <= MOST_BACKSPACES) {
      keep_shorter(best, Way(prefix)
                             .add({Piece::tabs, stops + 1}, stops + 1)
                             .add({Piece::backspaces, past - to}, past - to));
    }
    return best;
  }

  // Within the row onto prefix, from a column known or not (-1).
  Way horizontal(const Way& prefix, int from, int to) const {
    if (from == to) return prefix;
    // Forward from a known column is never longer than from the row's start: the same TAB
    // stops and cells lie ahead, and fewer of them.
    Way best = from >= 0 && to > from ? forward(prefix, from, to)
               : to > 0               ? forward(Way(prefix).add({Piece::carriage}, 1), 0, to)
                                      : Way(prefix).add({Piece::carriage}, 1);
    if (rules.column_address)
      keep_shorter(best, Way(prefix).add({Piece::column_address, to}, address_length(to)));
    if (from >= 0 && to < from) {
      keep_shorter(best, Way(prefix).add({Piece::left, from - to}, counted_length(from - to)));
      if (from - to <= MOST_BACKSPACES)
        keep_shorter(best, Way(prefix).add({Piece::backspaces, from - to}, from - to));
    }
    return best;
  }

  // Within the column, when relative moves may go there: they stop at a margin of the scroll
  // region (and a line feed at its bottom, a reverse index at its top, would scroll it).
  Way vertical(int from) const {
    if (from == row) return Way{};
    Way best = NO_WAY;
    if (rules.row_address)
      keep_shorter(best, Way{}.add({Piece::row_address, row}, address_length(row)));
    const bool region = rules.region_top >= 0;
    const bool crosses =
        region && (row > from ? from <= rules.region_bottom && row > rules.region_bottom
                              : from >= rules.region_top && row < rules.region_top);
    if (crosses) return best;
    if (row > from) {
      keep_shorter(best, Way{}.add({Piece::line_feeds, row - from}, row - from));
      keep_shorter(best, Way{}.add({Piece::down, row - from}, counted_length(row - from)));
    } else {
      keep_shorter(best,
                   Way{}.add({Piece::reverse, from - row},
                             static_cast<int>(sequences::REVERSE_INDEX.size()) * (from - row)));
      keep_shorter(best, Way{}.add({Piece::up, from - row}, counted_length(from - row)));
    }
    return best;
  }
};

void build(std::string& out, const Way& way, int row, const Rewrite& rewrite) {
  for (int i = 0; i < way.count; ++i) {
    const Piece& p = way.pieces[static_cast<size_t>(i)];
    switch (p.kind) {
      case Piece::position: sequences::append_position(out, p.a, p.b); break;
      case Piece::row_address: sequences::append_address(out, p.a, sequences::VPA); break;
      case Piece::column_address: sequences::append_address(out, p.a, sequences::CHA); break;
      case Piece::right: sequences::append_counted(out, p.a, sequences::CUF); break;
      case Piece::left: sequences::append_counted(out, p.a, sequences::CUB); break;
      case Piece::down: sequences::append_counted(out, p.a, sequences::CUD); break;
      case Piece::up: sequences::append_counted(out, p.a, sequences::CUU); break;
      case Piece::carriage: out += '\r'; break;
      case Piece::line_feeds: out.append(static_cast<size_t>(p.a), '\n'); break;
      case Piece::reverse:
        for (int n = 0; n < p.a; ++n) out += sequences::REVERSE_INDEX;
        break;
      case Piece::tabs: out.append(static_cast<size_t>(p.a), '\t'); break;
      case Piece::backspaces: out.append(static_cast<size_t>(p.a), '\b'); break;
      case Piece::again: rewrite.append(out, row, p.a, p.b); break;
    }
  }
}

}  // namespace

void append_cursor_move(std::string& out, CursorPlace from, int row, int column,
                        const MoveRules& rules, const Rewrite& rewrite) {
  if (from.row == row && from.column == column) return;
  const Planner planner{row, rules, rewrite};
  Way best = Way{}.add({Piece::position, row, column}, sequences::position_length(row, column));
  if (from.row >= 0) {
    const Way down = planner.vertical(from.row);
    if (down.length != NO_WAY.length)
      keep_shorter(best, planner.horizontal(down, from.column, column));
  }
  build(out, best, row, rewrite);
}

std::string cursor_move(CursorPlace from, int row, int column, const MoveRules& rules,
                        const Rewrite& rewrite) {
  std::string out;
  append_cursor_move(out, from, row, column, rules, rewrite);
  return out;
}

}  // namespace terminal
