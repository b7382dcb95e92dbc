// SPDX-License-Identifier: MIT
#include "bench/limit/ideal_renderer.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using limit::cheapest_change;
using limit::Pen;
using limit::Screen;
using limit::VtermScreen;

// A screen of 25 numbered rows in white on blue with a status row in black on cyan, scrolled by
// first (row r shows line first + r), as a pager would draw it.
std::string page(int first, const std::string& status = "status") {
  std::string b = "\x1b[H\x1b[37;44m\x1b[2J";
  for (int r = 0; r < 24; ++r) {
    b += "\x1b[" + std::to_string(r + 1) + ";1H";
    b += "line " + std::to_string(first + r) + " of the document, some words";
  }
  b += "\x1b[25;1H\x1b[30;46m" + status + "\x1b[K";
  return b;
}

// The plan's bytes, replayed after before's bytes, give after's screen.
void expect_plan_gives(const std::string& before, const std::string& after, size_t at_most) {
  VtermScreen from;
  from.feed(before);
  VtermScreen to;
  to.feed(before);
  to.feed(after);
  const limit::Plan plan = cheapest_change(from.snapshot(), to.snapshot());
  from.feed(plan.bytes);
  EXPECT_EQ(limit::first_difference(from.snapshot(), to.snapshot()), "")
      << "after " << plan.preparation;
  EXPECT_LE(plan.bytes.size(), at_most) << plan.preparation;
  EXPECT_LE(plan.bytes.size(), after.size()) << "the program's own bytes are a way there too";
}

TEST(IdealRenderer, ItsBytesGiveTheScreenAndAreNoMoreThanAGoodRendererNeeds) {
  struct Case {
    const char* name;
    std::string before, after;
    size_t at_most;
  };
  const Case cases[] = {
      {"nothing changes", page(0), "", 0},
      {"one cell", page(0), "\x1b[37;44m\x1b[5;3HX", 15},
      {"a scroll of the page rows by one, the status row kept", page(0), page(1), 80},
      {"a scroll the other way", page(1), page(0), 80},
      {"a new page", page(0), page(24), 24 * 40},
      {"the first frame on a blank terminal", "", page(0), 24 * 40 + 40},
      {"the status row replaced", page(0), "\x1b[25;1H\x1b[30;46mSuche: \x1b[K", 16},
      {"a row's end erased in its background", page(0), "\x1b[37;44m\x1b[3;10H\x1b[K", 18},
      {"the cursor shown in the status row", page(0, "Seite:"), "\x1b[25;8H\x1b[?25h", 14},
      // With the page rows as the scroll region already, a line feed at its bottom scrolls
      // them, and the status row is reached only by addressing it.
      {"a scroll in the region in force", page(0) + "\x1b[1;24r\x1b[24;40H",
       "\x1b[37;44m\n\rline 24 of the document, some words", 45},
      {"the status row below the region", page(0) + "\x1b[1;24r\x1b[24;40H",
       "\x1b[25;1H\x1b[30;46mSuche: \x1b[K", 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_plan_gives(c.before, c.after, c.at_most);
  }
}

TEST(IdealRenderer, ColourChangesTakeTheShortestParameters) {
  const Pen plain{};
  const Pen white_on_blue{7, 4};
  const Pen bright_on_blue{15, 4};
  const Pen bold_black_on_cyan{0, 6, true};
  EXPECT_EQ(limit::cheapest_sgr(plain, plain), "");
  EXPECT_EQ(limit::cheapest_sgr(plain, white_on_blue), "\x1b[37;44m");
  EXPECT_EQ(limit::cheapest_sgr(white_on_blue, bright_on_blue), "\x1b[97m");
  EXPECT_EQ(limit::cheapest_sgr(white_on_blue, plain), "\x1b[m");
  EXPECT_EQ(limit::cheapest_sgr(bold_black_on_cyan, white_on_blue), "\x1b[;37;44m");
  EXPECT_EQ(limit::cheapest_sgr(plain, bold_black_on_cyan), "\x1b[1;30;46m");
}

}  // namespace
