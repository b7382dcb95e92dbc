#include "frontends/terminal/cursor_moves.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(CursorMoves, TheShortestWayThere) {
  const struct {
    CursorPlace from;
    int row, column;
    const char* bytes;
  } cases[] = {
      {{3, 7}, 3, 7, ""},
      {{-1, -1}, 0, 0, "\x1b[1;1H"},  // nothing known: a full position
      {{-1, 5}, 2, 5, "\x1b[3;6H"},
      {{3, 7}, 3, 8, "\x1b[C"},  // along the row
      {{3, 7}, 3, 17, "\x1b[10C"},
      {{3, 7}, 3, 4, "\x1b[3D"},
      {{3, 7}, 3, 0, "\r"},
      {{3, -1}, 3, 0, "\r"},  // the column is not known, the row is
      {{3, -1}, 3, 2, "\r\x1b[2C"},
      {{3, 7}, 4, 0, "\r\n"},  // down a few rows
      {{3, 7}, 5, 0, "\r\n\n"},
      {{3, 7}, 4, 1, "\r\n\x1b[C"},
      {{3, 7}, 7, 0, "\r\n\n\n\n"},
      {{3, 7}, 8, 0, "\x1b[9;1H"},    // too many line feeds
      {{3, 7}, 4, 40, "\x1b[5;41H"},  // a position is shorter than CR LF and a move
      {{5, 7}, 2, 0, "\x1b[3;1H"},    // never up by other means
      {{23, 0}, 24, 0, "\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cursor_move(c.from, c.row, c.column), c.bytes)
        << "from " << c.from.row << "," << c.from.column << " to " << c.row << "," << c.column;
  }
}

}  // namespace
}  // namespace terminal
