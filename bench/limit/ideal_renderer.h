// SPDX-License-Identifier: MIT
// The physical limit of a screen change: the fewest bytes found that take a terminal from what it
// shows to what it is to show, given the cursor and the pen it has, with the sequences that
// xterm, VTE, kitty and tmux all understand:
//
//   cursor  CUP, CHA, VPA, CUF, CUB, CUU, CUD, CR, LF, BS, RI, HT (tab stops every 8 columns)
//   erase   EL, ECH, ED (in the current background: these terminals erase that way)
//   scroll  SU/SD, LF and RI at the margins in a band of rows as the scroll region (the one in
//           force, or set by DECSTBM), or IL/DL inside it
//   colour  SGR, each change with the shortest parameters (a reset where that is shorter)
//   text    UTF-8, and rewriting cells that already look right where that is shorter than a move
//
// REP (repeat the last character) is left out: tmux's terminfo entry lacks it. The search is a
// dynamic programme over the cells that differ, in reading order, for each way of preparing the
// screen first (nothing, a whole-screen erase in one of the backgrounds needed, a scroll of a band
// by k rows); its bytes are checked by replaying them in a terminal emulator.
#pragma once

#include <string>

#include "tests/support/vterm_screen.h"

namespace limit {

using vterm::Cell;
using vterm::COLUMNS;
using vterm::first_difference;
using vterm::looks_alike;
using vterm::Pen;
using vterm::ROWS;
using vterm::Screen;
using vterm::screen_after;
using vterm::VtermScreen;

struct Plan {
  std::string bytes;
  std::string preparation;  // "nothing", "erase in background 4", "scroll rows 1-24 up by 1", ...
};

// The change starts from before's scroll region, which it may use, change or leave set.
// REQUIRES: before's cursor is not past the last column waiting to wrap, unless it stands in the
// last column (then no relative move is used from it).
Plan cheapest_change(const Screen& before, const Screen& after);

// The pieces, for tests.
std::string cheapest_sgr(const Pen& from, const Pen& to);

}  // namespace limit
