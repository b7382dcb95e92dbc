// SPDX-License-Identifier: MIT
#include "frontends/terminal/cursor_moves.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

MoveRules plain() { return MoveRules{}; }

MoveRules with_tabs(int last_column = 79) {
  MoveRules rules;
  rules.tabs = true;
  rules.last_column = last_column;
  return rules;
}

MoveRules addressing() {
  MoveRules rules;
  rules.column_address = rules.row_address = true;
  return rules;
}

MoveRules region(int top, int bottom, bool row_address = false) {
  MoveRules rules;
  rules.region_top = top;
  rules.region_bottom = bottom;
  rules.row_address = row_address;
  return rules;
}

// Cells from column 2 on may be written again (as 'a').
const Rewrite AGAIN_FROM_2{[](int, int from, int to) -> std::optional<int> {
                             if (from < 2) return std::nullopt;
                             return to - from;
                           },
                           [](std::string& out, int, int from, int to) {
                             out.append(static_cast<size_t>(to - from), 'a');
                           }};

TEST(CursorMoves, TheShortestWayThere) {
  const struct {
    CursorPlace from;
    int row, column;
    MoveRules rules;
    bool rewrite;
    const char* bytes;
  } cases[] = {
      {{3, 7}, 3, 7, plain(), false, ""},
      {{-1, -1}, 0, 0, plain(), false, "\x1b[H"},  // nothing known: a full position
      {{-1, -1}, 0, 5, plain(), false, "\x1b[;6H"},
      {{-1, 5}, 2, 5, plain(), false, "\x1b[3;6H"},
      {{3, 7}, 3, 8, plain(), false, "\x1b[C"},  // along the row
      {{3, 7}, 3, 17, plain(), false, "\x1b[10C"},
      {{3, 7}, 3, 4, plain(), false, "\b\b\b"},
      {{3, 7}, 3, 2, plain(), false, "\x1b[5D"},
      {{3, 7}, 3, 0, plain(), false, "\r"},
      {{3, -1}, 3, 0, plain(), false, "\r"},  // the column is not known, the row is
      {{3, -1}, 3, 2, plain(), false, "\r\x1b[2C"},
      {{3, 7}, 4, 7, plain(), false, "\n"},  // a line feed keeps the column
      {{3, 7}, 4, 0, plain(), false, "\n\r"},
      {{3, 7}, 5, 0, plain(), false, "\n\n\r"},
      {{3, 7}, 4, 1, plain(), false, "\n\r\x1b[C"},
      {{3, 7}, 4, 40, plain(), false, "\n\x1b[33C"},
      {{3, 7}, 7, 0, plain(), false, "\x1b[8H"},  // a position is shorter than four line feeds
      {{23, 0}, 24, 0, plain(), false, "\n"},
      {{5, 7}, 4, 7, plain(), false, "\x1bM"},  // up by reverse index
      {{5, 7}, 3, 7, plain(), false, "\x1bM\x1bM"},
      {{5, 7}, 2, 0, plain(), false, "\x1b[3H"},
      // TABs to the stops every 8 columns, and one past the target with BS back.
      {{3, 1}, 3, 8, with_tabs(), false, "\t"},
      {{3, 1}, 3, 16, with_tabs(), false, "\t\t"},
      {{3, 1}, 3, 15, with_tabs(), false, "\t\t\b"},
      {{3, 70}, 3, 78, with_tabs(), false, "\x1b[8C"},  // the stop past it is off the screen
      {{3, 70}, 3, 78, with_tabs(89), false, "\x1b[8C"},
      {{3, 70}, 3, 79, with_tabs(89), false, "\t\t\b"},
      {{3, -1}, 3, 9, with_tabs(), true, "\r\ta"},
      // A column or a row of its own.
      {{3, -1}, 3, 40, addressing(), false, "\x1b[41G"},
      {{3, 7}, 20, 7, addressing(), false, "\x1b[21d"},
      // Cells written again where that is shorter than a move.
      {{3, 2}, 3, 5, plain(), true, "aaa"},
      {{3, 2}, 3, 9, plain(), true, "\x1b[7C"},
      {{3, -1}, 3, 3, plain(), true, "\r\x1b[3C"},
      {{2, 9}, 3, 4, plain(), true, "\n\x1b[5D"},
      // In a scroll region no relative move crosses a margin.
      {{22, 5}, 24, 5, region(0, 23), false, "\x1b[25;6H"},
      {{22, 5}, 24, 5, region(0, 23, true), false, "\x1b[25d"},
      {{22, 5}, 23, 5, region(0, 23), false, "\n"},
      {{24, 5}, 23, 5, region(0, 23), false, "\x1bM"},  // from below the region
      {{4, 3}, 3, 3, region(5, 20), false, "\x1bM"},    // above it
      {{6, 3}, 4, 3, region(5, 20), false, "\x1b[5;4H"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cursor_move(c.from, c.row, c.column, c.rules, c.rewrite ? AGAIN_FROM_2 : Rewrite()),
              c.bytes)
        << "from " << c.from.row << "," << c.from.column << " to " << c.row << "," << c.column;
  }
}

}  // namespace
}  // namespace terminal
